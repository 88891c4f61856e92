#include "Platform/Async/ManualClock.h"
#include "Platform/Async/TaskHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace palvine;
using namespace std::chrono_literals;

namespace {

class AsyncTaskHandle : public ::testing::Test {
protected:
    // Work that sleeps on the manual clock, with or without heeding its token, then answers `value`.
    auto sleepThenAnswer(int value, Clock::Duration delay, bool heedsToken)
    {
        return [this, value, delay, heedsToken](CancellationToken token) -> QCoro::Task<int> {
            // Chosen outside the co_await: g++ 12 destroys a conditional's temporary there twice.
            const CancellationToken heeded = heedsToken ? token : CancellationToken();
            co_await clock.sleep(delay, heeded);
            co_return value;
        };
    }
    auto record()
    {
        return [this](int value) { results.push_back(value); };
    }
    auto recordFailure()
    {
        return [this](std::exception_ptr) { ++failures; };
    }

    ManualClock clock;
    std::vector<int> results;
    int failures = 0;
};

struct Owner : QObject {
    TaskHandle load{this};
    std::vector<int> shown;
};

} // namespace

TEST_F(AsyncTaskHandle, NewerStartCancelsTheOlderAndDropsItsResult)
{
    for (const bool heedsToken : {true, false}) {
        SCOPED_TRACE(heedsToken ? "work heeds its token" : "work ignores its token");
        results.clear();
        TaskHandle handle;
        handle.start(sleepThenAnswer(1, 10s, heedsToken), record(), recordFailure());
        handle.start(sleepThenAnswer(2, 5s, heedsToken), record(), recordFailure());
        EXPECT_EQ(clock.pendingSleeps(), heedsToken ? 1 : 2);
        EXPECT_TRUE(handle.isRunning());

        clock.advance(20s);
        EXPECT_EQ(results, std::vector{2});
        EXPECT_EQ(failures, 0) << "cancellation is silent";
        EXPECT_FALSE(handle.isRunning());
    }
}

TEST_F(AsyncTaskHandle, OwnerDestructionCancelsAndNothingRunsOnIt)
{
    auto owner = std::make_unique<Owner>();
    Owner* raw = owner.get();
    owner->load.start(sleepThenAnswer(1, 5s, true), [raw](int value) { raw->shown.push_back(value); });
    owner.reset();
    EXPECT_EQ(clock.pendingSleeps(), 0) << "the sleep ended with its owner";

    // A handle kept elsewhere, with work that ignores its token, still drops the result.
    auto other = std::make_unique<QObject>();
    TaskHandle handle(other.get());
    handle.start(sleepThenAnswer(2, 5s, false), record(), recordFailure());
    other.reset();
    EXPECT_FALSE(handle.isRunning());
    clock.advance(5s);
    EXPECT_TRUE(results.empty());

    bool factoryRan = false;
    handle.start([&](CancellationToken) -> QCoro::Task<int> {
        factoryRan = true;
        co_return 3;
    });
    EXPECT_FALSE(factoryRan) << "nothing starts for a dead owner";
}

TEST_F(AsyncTaskHandle, FailuresReachTheCurrentRunButCancellationStaysSilent)
{
    TaskHandle handle;
    std::vector<QString> errors;
    const auto keepError = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            errors.push_back(QString::fromUtf8(exception.what()));
        }
    };
    int finished = 0;
    const auto failAfter = [this](Clock::Duration delay, bool asCancellation) {
        return [this, delay, asCancellation](CancellationToken token) -> QCoro::Task<void> {
            co_await clock.sleep(delay, token);
            if (asCancellation)
                throw CancellationError(); // e.g. an inner time-out of its own
            throw std::runtime_error("offline");
        };
    };

    handle.start(failAfter(1s, false), [&] { ++finished; }, keepError);
    clock.advance(1s);
    handle.start(failAfter(1s, true), [&] { ++finished; }, keepError);
    clock.advance(1s);
    handle.start(failAfter(1s, false), [&] { ++finished; }, keepError);
    handle.cancel();
    clock.advance(1s);
    handle.start([](CancellationToken) -> QCoro::Task<void> { co_return; }, [&] { ++finished; }, keepError);

    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("offline")});
    EXPECT_EQ(finished, 1);
}
