#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using StoreCrash = test::TemporaryHome;

// A real writer process killed with SIGKILL while it writes: everything it reported as written is
// read back intact, and nothing half-written blocks the stores.
TEST_F(StoreCrash, KilledWriterLeavesEveryCommittedEntryReadable)
{
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/StoreWriter/palvine-store-writer");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
    const QString folder = path() + QStringLiteral("/stores");
    ASSERT_TRUE(QDir().mkpath(folder));

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(program, {folder});
    ASSERT_TRUE(writer.waitForStarted(5'000));

    QMap<QString, QSet<QString>> events; // companion -> ids reported
    QMap<QString, qint64> snapshots;     // name -> last index reported
    QList<qint64> writeTimes;            // ms from "begin" to "snapshot"
    QElapsedTimer sinceBegin;
    qint64 lines = 0;
    bool killed = false;
    // Well past the first companion's fifty events, so that a second queue folder is in use.
    while (!killed && writer.state() == QProcess::Running) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(10'000))
            break;
        while (!killed && writer.canReadLine()) {
            const QStringList parts = QString::fromUtf8(writer.readLine()).trimmed().split(u' ');
            ASSERT_EQ(parts.size(), 3);
            ++lines;
            if (parts[0] == QLatin1String("event")) {
                events[parts[1]].insert(parts[2]);
            } else if (parts[0] == QLatin1String("snapshot")) {
                snapshots[parts[1]] = parts[2].toLongLong();
                writeTimes.append(sinceBegin.elapsed());
            } else if (lines < 160) {
                sinceBegin.start();
            } else {
                // Aim the kill into the file steps, which come last in a write.
                std::sort(writeTimes.begin(), writeTimes.end());
                QThread::msleep(static_cast<unsigned long>(writeTimes[writeTimes.size() / 2] * 8 / 10));
                writer.kill(); // SIGKILL: no clean-up runs
                killed = true;
            }
        }
    }
    ASSERT_TRUE(killed) << "the writer stopped early";
    ASSERT_TRUE(writer.waitForFinished(5'000));

    const QUrl origin(QStringLiteral("https://service.test/"));
    NativeEventOutbox outbox(folder + QStringLiteral("/outbox"));
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        QSet<QString> queued;
        for (const JSONValue& event : outbox.pending(QStringLiteral("account-1"), origin, it.key()))
            queued.insert(event[QStringLiteral("id")].string());
        for (const QString& id : it.value())
            EXPECT_TRUE(queued.contains(id)) << qPrintable(it.key()) << " lost " << qPrintable(id);
    }

    NativeSnapshotStore store(origin.toString(), folder, 1);
    store.activate(QStringLiteral("account-1"));
    for (auto it = snapshots.cbegin(); it != snapshots.cend(); ++it) {
        const auto value = store.read<JSONValue>(it.key(), QStringLiteral("account-1"), coding::propertyNames);
        ASSERT_TRUE(value) << "lost " << qPrintable(it.key());
        // The reported write, or a later one of the same name that completed before the kill.
        const qint64 index = qint64((*value)[QStringLiteral("index")].number());
        EXPECT_GE(index, it.value());
        EXPECT_EQ(index % 40, it.value() % 40);
    }
    // A write cut short leaves no temporary file behind once the store is opened again.
    const QString accountFolder = QFileInfo(store.fileFor(QStringLiteral("x"), QStringLiteral("account-1"))).path();
    EXPECT_TRUE(QDir(accountFolder).entryList({QStringLiteral(".private-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace palvine
