#include "Platform/Async/ManualClock.h"
#include "Platform/Notifications/NotificationScheduler.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

class NotificationSchedulerTest : public testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    NotificationScheduler scheduler{clock};
    QStringList fired;

    void SetUp() override
    {
        QObject::connect(&scheduler, &NotificationScheduler::due,
                         [this](const QString& identifier) { fired << identifier; });
    }
    QDateTime in(std::chrono::seconds seconds) const { return clock->wallNow().addSecs(seconds.count()); }
};

TEST_F(NotificationSchedulerTest, FiresInOrderOfTimeAtTheirTimes)
{
    scheduler.schedule(QStringLiteral("late"), in(120s));
    scheduler.schedule(QStringLiteral("early"), in(60s));
    scheduler.schedule(QStringLiteral("same"), in(60s));
    clock->advance(59s);
    EXPECT_TRUE(fired.isEmpty());
    clock->advance(1s);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("early"), QStringLiteral("same")}));
    clock->advance(60s);
    EXPECT_EQ(fired.size(), 3);
    EXPECT_TRUE(scheduler.pending().isEmpty());
}

TEST_F(NotificationSchedulerTest, ReplacingAndCancellingChangeWhatFires)
{
    scheduler.schedule(QStringLiteral("a"), in(10s));
    scheduler.schedule(QStringLiteral("a"), in(30s)); // replaces, never fires twice
    scheduler.schedule(QStringLiteral("b"), in(20s));
    scheduler.cancel({QStringLiteral("b")});
    clock->advance(25s);
    EXPECT_TRUE(fired.isEmpty());
    clock->advance(5s);
    EXPECT_EQ(fired, QStringList{QStringLiteral("a")});
}

TEST_F(NotificationSchedulerTest, AFiredReminderMovedToANewTimeFiresAgain)
{
    scheduler.schedule(QStringLiteral("task"), in(10s));
    clock->advance(10s);
    scheduler.schedule(QStringLiteral("task"), in(60s)); // the task's due time was changed
    clock->advance(60s);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("task"), QStringLiteral("task")}));
}

TEST_F(NotificationSchedulerTest, PastTimeFiresAtOnce)
{
    scheduler.schedule(QStringLiteral("past"), in(-5s));
    EXPECT_EQ(fired, QStringList{QStringLiteral("past")});
}

TEST_F(NotificationSchedulerTest, RearmAfterSleepFiresWhatFellDue)
{
    // The monotonic clock stands still while the machine sleeps; only the wall clock moves.
    scheduler.schedule(QStringLiteral("during-sleep"), in(3600s));
    scheduler.schedule(QStringLiteral("after-wake"), in(7200s + 60s));
    clock->setWallNow(in(7200s));
    clock->advance(1s);
    EXPECT_TRUE(fired.isEmpty()); // still waiting the old monotonic hour
    scheduler.rearm();
    EXPECT_EQ(fired, QStringList{QStringLiteral("during-sleep")});
    clock->advance(59s);
    EXPECT_EQ(fired.size(), 2);
}

TEST_F(NotificationSchedulerTest, WallClockSetBackWaitsAgainInsteadOfFiringEarly)
{
    scheduler.schedule(QStringLiteral("a"), in(100s));
    clock->setWallNow(in(-50s));
    clock->advance(100s); // the wait ends, but by the wall clock only 50 s have passed
    EXPECT_TRUE(fired.isEmpty());
    clock->advance(50s);
    EXPECT_EQ(fired, QStringList{QStringLiteral("a")});
}

} // namespace
} // namespace palvine
