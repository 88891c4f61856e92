#include "PalvineModels/TaskReminders/NativeTaskNotificationSchedule.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

NativeTaskReminder reminder(const QString& id, qint64 msecsFromNow, const QString& status = "scheduled")
{
    return NativeTaskReminder{id, "pet", "Mochi", "call mum", now.addMSecs(msecsFromNow), status, std::nullopt, false};
}

QStringList ids(const QList<NativeTaskReminder>& reminders)
{
    QStringList result;
    for (const auto& r : reminders)
        result.append(r.id);
    return result;
}

} // namespace

TEST(NativeTaskNotificationSchedule, PicksScheduledRemindersAheadInFiringOrder)
{
    const QList<NativeTaskReminder> input{
        reminder("at-now", 0),
        reminder("b", 5000),
        reminder("a", 5000),
        reminder("soon", 1),
        reminder("done", 100, "completed"),
        reminder("blank", 100, ""),
        reminder("caps", 100, "Scheduled"),
        reminder("dup", 9000),
        reminder("dup", 7000),
        reminder("past", -1000),
    };
    EXPECT_EQ(ids(NativeTaskNotificationSchedule::pending(input, now, 60)), (QStringList{"soon", "a", "b", "dup"}));
    EXPECT_EQ(NativeTaskNotificationSchedule::pending(input, now, 60).last().due, now.addMSecs(7000));
    EXPECT_EQ(ids(NativeTaskNotificationSchedule::pending(input, now, 2)), (QStringList{"soon", "a"}));
    EXPECT_TRUE(NativeTaskNotificationSchedule::pending(input, now, 0).isEmpty());
    EXPECT_TRUE(NativeTaskNotificationSchedule::pending(input, now, -4).isEmpty());
    EXPECT_TRUE(NativeTaskNotificationSchedule::pending({}, now, 60).isEmpty());
}

TEST(NativeTaskReminder, CodesWithSecondsSinceTwoThousandOne)
{
    const QByteArray text = R"({"id":"abc","petID":"p1","name":"Mochi","text":"call","due":10.5,
                                "status":"scheduled","memorial":true})";
    const auto decoded = coding::decode<NativeTaskReminder>(text);
    EXPECT_EQ(decoded.due, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 500), Qt::UTC));
    EXPECT_FALSE(decoded.noteID);
    EXPECT_EQ(decoded.notificationID(), "palvine.task.abc");

    NativeTaskReminder withNote = decoded;
    withNote.noteID = "n1";
    const JSONValue encoded = coding::encode(withNote);
    EXPECT_EQ(encoded["due"], JSONValue(10.5));
    EXPECT_EQ(encoded["noteID"], JSONValue(QString("n1")));
    EXPECT_EQ(coding::decode<NativeTaskReminder>(encoded), withNote);
    EXPECT_FALSE(coding::encode(decoded).object().contains("noteID"));

    for (const char* bad :
         {R"({"id":"a","petID":"p","name":"n","text":"t","due":1,"status":"scheduled"})",
          R"({"id":"a","petID":"p","name":"n","text":"t","due":1,"memorial":false})",
          R"({"id":"a","petID":"p","name":"n","text":"t","due":"soon","status":"s","memorial":false})",
          R"({"id":"a","petID":"p","name":"n","text":"t","due":1e300,"status":"s","memorial":false})"})
        EXPECT_THROW(coding::decode<NativeTaskReminder>(QByteArray(bad)), DecodingError) << bad;
    EXPECT_EQ(palvineReminderChanged, "palvine.reminder.changed");
}
