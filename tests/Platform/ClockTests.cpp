#include "Platform/Async/CancellationError.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/Async/SystemClock.h"
#include "tests/support/CoroutineDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace palvine;
using namespace std::chrono_literals;

namespace {

using test::processEventsUntil;

enum class Outcome { Sleeping, Woke, Cancelled };

QCoro::Task<void> sleepAndNote(std::shared_ptr<Clock> clock, Clock::Duration duration, CancellationToken token,
                               Outcome* outcome)
{
    try {
        co_await clock->sleep(duration, token);
        *outcome = Outcome::Woke;
    } catch (const CancellationError&) {
        *outcome = Outcome::Cancelled;
    }
}

} // namespace

TEST(Clock, CancelledSleepEndsAtOnceOnEveryClock)
{
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<Clock>()>>> clocks{
        {"system", [] { return std::make_shared<SystemClock>(); }},
        {"manual", [] { return std::make_shared<ManualClock>(); }},
    };
    for (const auto& [name, make] : clocks) {
        SCOPED_TRACE(name);
        const auto clock = make();
        CancellationSource source;
        Outcome outcome = Outcome::Sleeping;
        sleepAndNote(clock, 1h, source.token(), &outcome);
        EXPECT_EQ(outcome, Outcome::Sleeping);
        source.cancel();
        EXPECT_EQ(outcome, Outcome::Cancelled) << "without waiting for any event";

        Outcome already = Outcome::Sleeping;
        sleepAndNote(clock, 1h, source.token(), &already);
        EXPECT_EQ(already, Outcome::Cancelled) << "a cancelled token never sleeps";

        Outcome zero = Outcome::Sleeping;
        sleepAndNote(clock, -1s, {}, &zero);
        EXPECT_EQ(zero, Outcome::Woke);
    }
}

TEST(Clock, SystemClockSleepsAtLeastTheDuration)
{
    const auto clock = std::make_shared<SystemClock>();
    Outcome outcome = Outcome::Sleeping;
    const auto start = clock->monotonicNow();
    sleepAndNote(clock, 5ms, {}, &outcome);
    ASSERT_TRUE(processEventsUntil([&] { return outcome != Outcome::Sleeping; }));
    EXPECT_EQ(outcome, Outcome::Woke);
    EXPECT_GE(clock->monotonicNow() - start, 5ms);
    EXPECT_EQ(clock->wallNow().timeSpec(), Qt::UTC);
}

TEST(Clock, ManualClockWakesDueSleepsEarliestFirstAtTheirDeadline)
{
    ManualClock clock;
    std::vector<std::pair<std::string, Clock::Duration>> woke;
    const auto sleeper = [&](std::string name, Clock::Duration duration) -> QCoro::Task<void> {
        co_await clock.sleep(duration);
        woke.emplace_back(name, clock.monotonicNow());
        if (name == "a") {
            co_await clock.sleep(500ms); // falls due within the same advance
            woke.emplace_back("a again", clock.monotonicNow());
        }
    };
    sleeper("c", 3s);
    sleeper("b1", 2s);
    sleeper("a", 1s);
    sleeper("b2", 2s);

    clock.advance(2s);
    const std::vector<std::pair<std::string, Clock::Duration>> expected{
        {"a", 1s}, {"a again", 1500ms}, {"b1", 2s}, {"b2", 2s}};
    EXPECT_EQ(woke, expected);
    EXPECT_EQ(clock.monotonicNow(), 2s);
    EXPECT_EQ(clock.pendingSleeps(), 1);
    clock.advance(-5s);
    EXPECT_EQ(clock.monotonicNow(), 2s) << "monotonic time never goes back";
    clock.advance(1s);
    EXPECT_EQ(woke.back().first, "c");
}

TEST(Clock, ManualClockWallTimeFollowsAdvanceAndCanBeSet)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    ManualClock clock(start);
    clock.advance(90s);
    EXPECT_EQ(clock.wallNow(), start.addSecs(90));

    const QDateTime changed(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    clock.setWallNow(changed);
    EXPECT_EQ(clock.monotonicNow(), 90s);
    clock.advance(1s);
    EXPECT_EQ(clock.wallNow(), changed.addSecs(1));
    EXPECT_EQ(clock.wallNow().timeSpec(), Qt::UTC);
}

TEST(Clock, ManualClockEndsItsPendingSleepsAsCancelled)
{
    auto clock = std::make_unique<ManualClock>();
    Outcome outcome = Outcome::Sleeping;
    [](ManualClock* sleepOn, Outcome* noted) -> QCoro::Task<void> {
        try {
            co_await sleepOn->sleep(1h);
            *noted = Outcome::Woke;
        } catch (const CancellationError&) {
            *noted = Outcome::Cancelled;
        }
    }(clock.get(), &outcome);
    clock.reset();
    EXPECT_EQ(outcome, Outcome::Cancelled);
}

TEST(Clock, SharedClockCanBeReplacedAndRestored)
{
    const auto manual = std::make_shared<ManualClock>();
    Clock::setShared(manual);
    EXPECT_EQ(Clock::shared(), manual);
    Clock::setShared(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SystemClock>(Clock::shared()), nullptr);
}
