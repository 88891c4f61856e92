#include "Platform/Async/ManualClock.h"
#include "Platform/Async/TaskGroup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace palvine;
using namespace std::chrono_literals;

TEST(AsyncTaskGroup, CancellingTheParentCancelsEveryChildAndJoinWaitsForThemAll)
{
    ManualClock clock;
    CancellationSource parent;
    std::vector<std::string> events;
    const auto parentWork = [&]() -> QCoro::Task<void> {
        TaskGroup group(parent.token());
        for (const std::string name : {"a", "b"}) {
            group.start([&, name](CancellationToken token) -> QCoro::Task<void> {
                try {
                    co_await clock.sleep(1h, token);
                } catch (const CancellationError&) {
                    events.push_back(name + " cancelled");
                }
                co_await clock.sleep(1s); // clean-up that takes a while; join() must wait for it
                events.push_back(name + " ended");
            });
        }
        try {
            co_await group.join();
        } catch (const CancellationError&) {
            events.push_back("join cancelled");
        }
        events.push_back("parent ended");
    };

    parentWork();
    parent.cancel();
    EXPECT_EQ(events, (std::vector<std::string>{"a cancelled", "b cancelled"}));
    clock.advance(1s);
    EXPECT_EQ(events, (std::vector<std::string>{"a cancelled", "b cancelled", "a ended", "b ended", "join cancelled",
                                                "parent ended"}));
}

TEST(AsyncTaskGroup, JoinRethrowsTheFirstFailureOnceEveryChildHasEnded)
{
    ManualClock clock;
    TaskGroup group;
    const auto child = [&](Clock::Duration delay, const char* failure) {
        return [&clock, delay, failure](CancellationToken token) -> QCoro::Task<void> {
            co_await clock.sleep(delay, token);
            if (failure)
                throw std::runtime_error(failure);
        };
    };
    group.start(child(2s, nullptr));
    group.start(child(1s, "first"));
    group.start(child(2s, "second"));

    std::string outcome = "waiting";
    const auto joiner = [&]() -> QCoro::Task<void> {
        try {
            co_await group.join();
            outcome = "ok";
        } catch (const std::exception& error) {
            outcome = error.what();
        }
    };
    joiner();
    clock.advance(1s);
    EXPECT_EQ(outcome, "waiting");
    clock.advance(1s);
    EXPECT_EQ(outcome, "first");
}

TEST(AsyncTaskGroup, EmptyOrCancelledGroups)
{
    ManualClock clock;
    bool joined = false;
    TaskGroup empty;
    [&]() -> QCoro::Task<void> {
        co_await empty.join();
        joined = true;
    }();
    EXPECT_TRUE(joined);

    {
        TaskGroup dropped;
        dropped.start([&](CancellationToken token) { return clock.sleep(1h, token); });
        EXPECT_EQ(clock.pendingSleeps(), 1);
    }
    EXPECT_EQ(clock.pendingSleeps(), 0) << "the group's end cancels its children";

    TaskGroup cancelled;
    cancelled.cancel();
    bool ran = false;
    cancelled.start([&](CancellationToken) -> QCoro::Task<void> {
        ran = true;
        co_return;
    });
    EXPECT_FALSE(ran);
}
