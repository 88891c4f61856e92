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

// The session contract: a body that works on its owner between awaits, awaiting work that ignores
// cancellation. Once the owner is destroyed or a newer start supersedes the run, the body never
// resumes, so it never writes to a destroyed owner (the asan build checks the memory) nor to a
// superseded run's owner state, whether its work succeeded or failed.
TEST_F(AsyncTaskHandle, ARunResumesItsBodyOnlyWhileCurrent)
{
    enum class Ending { ownerDestroyed, superseded, cancelled };
    for (const Ending ending : {Ending::ownerDestroyed, Ending::superseded, Ending::cancelled}) {
        for (const bool workFails : {false, true}) {
            SCOPED_TRACE(int(ending) * 2 + int(workFails));
            auto* owner = new Owner;
            auto afterAwait = std::make_shared<int>(0);
            const auto work = [clock = &clock, workFails]() -> QCoro::Task<int> {
                co_await clock->sleep(10s, CancellationToken()); // ignores cancellation
                if (workFails)
                    throw std::runtime_error("late failure");
                co_return 7;
            };
            owner->load.start([owner, work, afterAwait](TaskRun run) -> QCoro::Task<void> {
                try {
                    QCoro::Task<int> pending = work();
                    const int value = co_await run(std::move(pending));
                    owner->shown.push_back(value); // the misuse: a member written after an await
                } catch (const std::runtime_error&) {
                    owner->shown.push_back(-1); // the same misuse in a catch block
                }
                ++*afterAwait;
            });
            if (ending == Ending::ownerDestroyed)
                delete owner;
            else if (ending == Ending::superseded)
                owner->load.start([](TaskRun) -> QCoro::Task<void> { co_return; });
            else
                owner->load.cancel();

            clock.advance(20s);
            EXPECT_EQ(*afterAwait, 0);
            if (ending != Ending::ownerDestroyed) {
                EXPECT_TRUE(owner->shown.empty());
                EXPECT_FALSE(owner->load.isRunning());
                delete owner;
            }
        }
    }
}

TEST_F(AsyncTaskHandle, ACurrentRunResumesWithTheValueOrTheErrorAndItsTokenCancelsTheWork)
{
    Owner owner;
    const auto answer = sleepThenAnswer(1, 1s, true);
    const auto refuse = []() -> QCoro::Task<int> {
        throw std::runtime_error("refused");
        co_return 0;
    };
    owner.load.start([&owner, this, answer, refuse](TaskRun run) -> QCoro::Task<void> {
        EXPECT_TRUE(run.isCurrent());
        const int first = co_await run(answer(run.token()));
        owner.shown.push_back(first);
        try {
            co_await run(clock.sleep(1s, run.token()));
            const int refused = co_await run(refuse());
            owner.shown.push_back(refused);
        } catch (const std::runtime_error&) {
            owner.shown.push_back(-1);
        }
        co_await run(clock.sleep(1h, run.token()));
        owner.shown.push_back(99);
    });
    clock.advance(1s);
    clock.advance(1s);
    EXPECT_EQ(owner.shown, (std::vector{1, -1}));
    EXPECT_EQ(clock.pendingSleeps(), 1);
    owner.load.cancel(); // the token ends the hour-long sleep at once
    EXPECT_EQ(clock.pendingSleeps(), 0);
    EXPECT_EQ(owner.shown, (std::vector{1, -1}));
}
