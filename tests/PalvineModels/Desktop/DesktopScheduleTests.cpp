#include "PalvineModels/Desktop/DesktopControlsVisibility.h"
#include "PalvineModels/Desktop/DesktopReminderSchedule.h"

#include "DesktopTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace palvine;
using palvine::test::utc;
using Hold = DesktopControlsVisibility::Hold;

namespace {

const DesktopDate now = utc(2026, 3, 10, 12);

QString text(DesktopDate date, bool fraction = false)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64((date + 978307200.0) * 1000), Qt::UTC);
    return time.toString(fraction ? "yyyy-MM-ddTHH:mm:ss.zzzZ" : "yyyy-MM-ddTHH:mm:ssZ");
}

NativeEvent task(const QString& id, std::optional<QString> due, const QString& status = "schedule")
{
    return NativeEvent{"task-" + id, "task", false, status, std::nullopt, due};
}

NativeEvent notice(const QString& id)
{
    return NativeEvent{"notice-reminder-" + id, "message", true, "", std::nullopt, std::nullopt};
}

} // namespace

TEST(DesktopControlsVisibility, HidesAfterSixQuietSeconds)
{
    DesktopControlsVisibility controls;
    controls.update(100, {Hold::menu});
    EXPECT_FALSE(controls.visible());
    controls.show(100);
    controls.update(105.9, {});
    EXPECT_TRUE(controls.visible());
    controls.update(106.0, {});
    EXPECT_FALSE(controls.visible());

    controls.show(200);
    controls.update(200, {Hold::menu});
    controls.update(205.9, {});
    EXPECT_TRUE(controls.visible());
    controls.update(206.0, {});
    EXPECT_FALSE(controls.visible());

    controls.show(300);
    controls.pointer(true, 300);
    controls.update(1000, {});
    EXPECT_TRUE(controls.visible());
    controls.pointer(false, 1000);
    controls.update(1005, {});
    EXPECT_TRUE(controls.visible());
    controls.hide();
    controls.show(1010);
    controls.update(1015, {});
    EXPECT_TRUE(controls.visible());
    controls.update(1016, {});
    EXPECT_FALSE(controls.visible());
}

TEST(DesktopReminderSchedule, ReadsServiceDateTimes)
{
    const struct {
        QString text;
        std::optional<DesktopDate> date;
    } cases[] = {
        {"2026-03-10T12:00:00Z", now},      {"2026-03-10T12:00:00.500Z", now + 0.5},
        {"2026-03-10T14:00:00+02:00", now}, {"2026-03-10 12:00:00Z", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopReminderSchedule::date(c.text), c.date) << c.text.toStdString();
}

TEST(DesktopReminderSchedule, DueWithinADayFiresOnceAndRetries)
{
    DesktopReminderSchedule schedule;
    EXPECT_FALSE(schedule.nextDate());
    schedule.update({task("soon", text(now + 600, true)), task("later", text(now + 25 * 3600)),
                     task("tomorrow", text(now + 23 * 3600)), task("unreadable", QString("soon")),
                     task("undated", std::nullopt)},
                    now, true);
    EXPECT_EQ(schedule.upcoming().keys(), (QStringList{"soon", "tomorrow"}));
    EXPECT_EQ(schedule.nextDate(), now + 600);
    EXPECT_FALSE(schedule.takeDue(now + 599));
    EXPECT_TRUE(schedule.takeDue(now + 600));
    EXPECT_FALSE(schedule.takeDue(now + 601));
    EXPECT_TRUE(schedule.isRetrying("soon"));

    const DesktopDate fired = now + 600;
    EXPECT_FALSE(schedule.takeRetry(fired + 10));
    EXPECT_TRUE(schedule.takeRetry(fired + 20));
    EXPECT_EQ(schedule.nextDate(), fired + 40);
    EXPECT_FALSE(schedule.takeRetry(fired + 181));
    EXPECT_FALSE(schedule.isRetrying("soon"));
}

TEST(DesktopReminderSchedule, NoticesAndOtherStatusesStopAReminder)
{
    DesktopReminderSchedule schedule;
    schedule.update({task("a", text(now + 60)), task("b", text(now + 60)), task("c", text(now + 60))}, now, true);
    schedule.update({notice("a"), task("a", text(now + 60)), task("b", text(now + 60), "done")}, now, false);
    EXPECT_EQ(schedule.upcoming().keys(), (QStringList{"c"}));
    EXPECT_TRUE(schedule.hasFired("a"));

    schedule.update({task("a", text(now + 60))}, now, false);
    EXPECT_EQ(schedule.upcoming().keys(), (QStringList{"c"}));
    schedule.update({task("a", text(now + 60))}, now, true);
    EXPECT_TRUE(schedule.upcoming().isEmpty());
}

TEST(DesktopReminderSchedule, AReminderFiresAgainWhenItsDueTimeChanges)
{
    DesktopReminderSchedule schedule;
    schedule.update({task("a", text(now + 60))}, now, true);
    ASSERT_TRUE(schedule.takeDue(now + 60));
    schedule.update({task("a", text(now + 60))}, now + 70, true);
    EXPECT_TRUE(schedule.upcoming().isEmpty());

    schedule.update({task("a", text(now + 3600))}, now + 80, true);
    EXPECT_EQ(schedule.upcoming().value("a"), now + 3600);
    EXPECT_FALSE(schedule.isRetrying("a"));
    EXPECT_TRUE(schedule.takeDue(now + 3600));

    // A notice that came first marks the time it was for, and a later move still counts.
    DesktopReminderSchedule noticed;
    noticed.update({notice("b")}, now, false);
    noticed.update({task("b", text(now + 60))}, now, true);
    EXPECT_TRUE(noticed.upcoming().isEmpty());
    noticed.update({task("b", text(now + 120))}, now, true);
    EXPECT_EQ(noticed.upcoming().value("b"), now + 120);
}
