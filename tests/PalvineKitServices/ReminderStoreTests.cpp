#include "PalvineKit/Reminders/NativeICalendarReminderStore.h"
#include "PalvineKit/Reminders/NativeReminderCalendarSync.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace palvine {
namespace {

QCoro::Task<bool> answer(bool granted)
{
    co_return granted;
}

NativeTaskReminder task(const QString& id, const QString& text = QStringLiteral("Water the basil"), int dueHour = 9)
{
    NativeTaskReminder reminder;
    reminder.id = id;
    reminder.petID = QStringLiteral("pet-1");
    reminder.name = QStringLiteral("Mochi");
    reminder.text = text;
    reminder.due = QDateTime(QDate(2030, 3, 17), QTime(dueHour, 0), Qt::UTC);
    reminder.status = QStringLiteral("scheduled");
    return reminder;
}

class ReminderStoreTest : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    QString root = dir.filePath(QStringLiteral("reminders"));
    std::shared_ptr<NativeICalendarReminderStore> store =
        std::make_shared<NativeICalendarReminderStore>(defaults, root);

    void allow()
    {
        store->setAccessPrompt([] { return answer(true); });
        ASSERT_TRUE(*test::run(store->requestAccess()).value);
    }
    QString fileOf(const QString& id) const
    {
        for (const auto& list : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(root + QLatin1Char('/') + list + QLatin1Char('/') + id + QStringLiteral(".ics")))
                return root + QLatin1Char('/') + list + QLatin1Char('/') + id + QStringLiteral(".ics");
        return {};
    }
    QByteArray contents(const QString& id) const
    {
        QFile file(fileOf(id));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What a desktop task tool does when the person ticks a to-do off or edits its title.
    void edit(const QString& id, const QByteArray& from, const QByteArray& to)
    {
        QFile file(fileOf(id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto text = file.readAll();
        file.close();
        text.replace(from, to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

TEST_F(ReminderStoreTest, AccessIsThePersonsAnswerAndIsKept)
{
    EXPECT_EQ(store->access(), NativeReminderCalendarAccess::undetermined);
    EXPECT_FALSE(*test::run(store->requestAccess()).value);
    EXPECT_EQ(store->access(), NativeReminderCalendarAccess::undetermined);
    store->setAccessPrompt([] { return answer(false); });
    EXPECT_FALSE(*test::run(store->requestAccess()).value);
    EXPECT_EQ(NativeICalendarReminderStore(defaults, root).access(), NativeReminderCalendarAccess::denied);
}

TEST_F(ReminderStoreTest, WritesPrivateToDoInThePalvineListAndUpdatesInPlace)
{
    const auto id = store->save(task(QStringLiteral("t1")), std::nullopt);
    const auto file = fileOf(id);
    ASSERT_FALSE(file.isEmpty());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(file).permissions() & others, QFileDevice::Permissions()) << "the file is not private";
    EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions() & others, QFileDevice::Permissions())
        << "the list folder is not private";
    const auto text = contents(id);
    EXPECT_TRUE(text.contains("SUMMARY:Water the basil\r\n"));
    EXPECT_TRUE(text.contains("DUE:20300317T090000Z\r\n"));
    EXPECT_EQ(text.count("BEGIN:VALARM"), 1);
    EXPECT_EQ(store->isCompleted(id), false);

    // Ticked off on the device: a rewrite keeps the completion and its single alarm.
    edit(id, "STATUS:NEEDS-ACTION", "STATUS:COMPLETED\r\nCOMPLETED:20300317T080000Z");
    EXPECT_EQ(store->isCompleted(id), true);
    EXPECT_EQ(store->save(task(QStringLiteral("t1"), QStringLiteral("Water the mint"), 10), id), id);
    EXPECT_EQ(store->isCompleted(id), true);
    EXPECT_TRUE(contents(id).contains("SUMMARY:Water the mint\r\n"));
    EXPECT_EQ(contents(id).count("BEGIN:VALARM"), 1);
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(ReminderStoreTest, UnknownOrUnsafeIdentifiersAndForeignItems)
{
    const auto cases = {QStringLiteral("missing"), QStringLiteral("../defaults"), QString(), QStringLiteral("a/b")};
    for (const auto& id : cases) {
        EXPECT_EQ(store->isCompleted(id), std::nullopt) << id.toStdString();
        EXPECT_NO_THROW(store->remove(id));
    }
    // A deleted reminder is written anew under a new identifier.
    const auto first = store->save(task(QStringLiteral("t1")), std::nullopt);
    QFile::remove(fileOf(first));
    const auto second = store->save(task(QStringLiteral("t1")), first);
    EXPECT_NE(second, first);

    // An event of the same name is never touched.
    const auto list = QFileInfo(fileOf(second)).path();
    QFile event(list + QStringLiteral("/evt.ics"));
    ASSERT_TRUE(event.open(QIODevice::WriteOnly));
    event.write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:evt\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    event.close();
    EXPECT_EQ(store->isCompleted(QStringLiteral("evt")), std::nullopt);
    store->remove(QStringLiteral("evt"));
    EXPECT_TRUE(QFileInfo::exists(event.fileName()));
}

TEST_F(ReminderStoreTest, ListMatchingIsExactAndMovedRemindersComeBack)
{
    const QString other = root + QStringLiteral("/other");
    const QString lower = root + QStringLiteral("/lower");
    ASSERT_TRUE(QDir().mkpath(other) && QDir().mkpath(lower));
    QFile name(lower + QStringLiteral("/displayname"));
    ASSERT_TRUE(name.open(QIODevice::WriteOnly));
    name.write("palvine");
    name.close();

    const auto id = store->save(task(QStringLiteral("t1")), std::nullopt);
    EXPECT_NE(QFileInfo(fileOf(id)).path(), lower);
    const auto ours = QFileInfo(fileOf(id)).path();
    ASSERT_TRUE(QFile::rename(fileOf(id), other + QLatin1Char('/') + id + QStringLiteral(".ics")));
    EXPECT_EQ(store->save(task(QStringLiteral("t1")), id), id);
    EXPECT_EQ(QFileInfo(fileOf(id)).path(), ours);
    EXPECT_FALSE(QFileInfo::exists(other + QLatin1Char('/') + id + QStringLiteral(".ics")));
}

class CalendarSyncTest : public ReminderStoreTest {
protected:
    NativeReminderCalendarSync::Mapping persistedMapping;
    NativeReminderCalendarSync::Written persistedWritten;
    int persists = 0;
    QList<QString> completedIDs;

    std::shared_ptr<NativeReminderCalendarSync> makeSync()
    {
        return std::make_shared<NativeReminderCalendarSync>(store, persistedMapping, persistedWritten,
                                                            [this](const auto& mapping, const auto& written) {
                                                                persistedMapping = mapping;
                                                                persistedWritten = written;
                                                                ++persists;
                                                            });
    }
    NativeReminderCalendarSync::Completed recorder()
    {
        return [this](NativeTaskReminder done) -> QCoro::Task<void> {
            completedIDs << done.id;
            co_return;
        };
    }
    void sync(NativeReminderCalendarSync& bridge, QList<NativeTaskReminder> tasks, bool complete = true)
    {
        const auto outcome = test::run(bridge.sync(std::move(tasks), recorder(), complete));
        ASSERT_FALSE(outcome.error);
    }
};

TEST_F(CalendarSyncTest, NothingHappensWithoutAccess)
{
    auto bridge = makeSync();
    sync(*bridge, {task(QStringLiteral("t1"))});
    EXPECT_TRUE(bridge->mapping().isEmpty());
    EXPECT_EQ(persists, 0);
}

TEST_F(CalendarSyncTest, WritesChangesRemovesGoneAndHandsBackTickedOff)
{
    allow();
    auto bridge = makeSync();
    sync(*bridge, {task(QStringLiteral("t1")), task(QStringLiteral("t2")), task(QStringLiteral("t3"))});
    ASSERT_EQ(bridge->mapping().size(), 3);
    const auto t1 = bridge->mapping().value(QStringLiteral("t1"));

    persists = 0;
    sync(*bridge, {task(QStringLiteral("t1")), task(QStringLiteral("t2")), task(QStringLiteral("t3"))});
    EXPECT_EQ(persists, 0) << "unchanged tasks were written again";

    edit(bridge->mapping().value(QStringLiteral("t2")), "STATUS:NEEDS-ACTION", "STATUS:COMPLETED");
    sync(*bridge, {task(QStringLiteral("t1"), QStringLiteral("Water the mint")), task(QStringLiteral("t2"))});
    EXPECT_EQ(completedIDs, QList<QString>{QStringLiteral("t2")});
    EXPECT_FALSE(bridge->mapping().contains(QStringLiteral("t2")));
    EXPECT_FALSE(bridge->mapping().contains(QStringLiteral("t3")));
    EXPECT_EQ(bridge->mapping().value(QStringLiteral("t1")), t1) << "a changed task is updated in place";
    EXPECT_TRUE(contents(t1).contains("Water the mint"));
    EXPECT_EQ(persistedMapping, bridge->mapping());
}

TEST_F(CalendarSyncTest, RestartKeepsThePersonsEdits)
{
    allow();
    auto bridge = makeSync();
    sync(*bridge, {task(QStringLiteral("t1"))});
    const auto id = bridge->mapping().value(QStringLiteral("t1"));
    edit(id, "SUMMARY:Water the basil", "SUMMARY:Water the basil (big pot)");

    auto restarted = makeSync(); // restored from what was persisted
    sync(*restarted, {task(QStringLiteral("t1"))});
    EXPECT_TRUE(contents(id).contains("SUMMARY:Water the basil (big pot)"));

    // A reminder the person deleted is written again.
    QFile::remove(fileOf(id));
    sync(*restarted, {task(QStringLiteral("t1"))});
    EXPECT_NE(restarted->mapping().value(QStringLiteral("t1")), id);
    EXPECT_FALSE(fileOf(restarted->mapping().value(QStringLiteral("t1"))).isEmpty());
}

TEST_F(CalendarSyncTest, AnIncompleteListNeverDeletesMirroredReminders)
{
    allow();
    auto bridge = makeSync();
    sync(*bridge, {task(QStringLiteral("t1")), task(QStringLiteral("t2"))});
    const auto mapping = bridge->mapping();
    sync(*bridge, {}, false);
    EXPECT_EQ(bridge->mapping(), mapping);
    for (const auto& id : mapping)
        EXPECT_FALSE(fileOf(id).isEmpty());
    sync(*bridge, {}, true);
    EXPECT_TRUE(bridge->mapping().isEmpty());
    for (const auto& id : mapping)
        EXPECT_TRUE(fileOf(id).isEmpty());
}

} // namespace
} // namespace palvine
