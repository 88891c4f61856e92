// Usage: palvine-store-writer <folder>
// Queues timer events (fifty per companion) in an outbox under <folder>/outbox and writes a snapshot
// after each, under <folder>, printing "event <companion> <id>" and "snapshot <name> <index>" once each
// write has returned, and "begin <name> <index>" just before each snapshot write. Runs until killed.

#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUuid>

#include <cstdio>

using namespace palvine;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: palvine-store-writer <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QUrl origin(QStringLiteral("https://service.test/"));
    NativeEventOutbox outbox(folder + QStringLiteral("/outbox"));
    NativeSnapshotStore snapshots(origin.toString(), folder, 1);
    snapshots.activate(QStringLiteral("account-1"));
    // Large enough that a kill often lands inside a write.
    const QString padding(2 * 1024 * 1024, u'x');

    for (qint64 index = 0;; ++index) {
        const QString companion = QStringLiteral("companion-%1").arg(index / 50);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        JSONValue::Object event{{QStringLiteral("id"), JSONValue(id)},
                                {QStringLiteral("kind"), JSONValue(QStringLiteral("timer"))},
                                {QStringLiteral("minutes"), JSONValue(qint64(index % 600))},
                                {QStringLiteral("tzOffsetMinutes"), JSONValue(0)},
                                {QStringLiteral("locale"), JSONValue(QStringLiteral("en"))}};
        outbox.enqueue(JSONValue(event), QStringLiteral("account-1"), origin, companion);
        std::printf("event %s %s\n", qPrintable(companion), qPrintable(id));
        std::fflush(stdout);

        const QString name = QStringLiteral("reply-%1").arg(index % 40);
        JSONValue::Object payload{{QStringLiteral("index"), JSONValue(index)},
                                  {QStringLiteral("padding"), JSONValue(padding)}};
        const QByteArray data = JSONValue(payload).data();
        // Announced just before the write, so that a kill can be aimed into it.
        std::printf("begin %s %lld\n", qPrintable(name), static_cast<long long>(index));
        std::fflush(stdout);
        snapshots.write(data, name, QStringLiteral("account-1"));
        std::printf("snapshot %s %lld\n", qPrintable(name), static_cast<long long>(index));
        std::fflush(stdout);
    }
}
