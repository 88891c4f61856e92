#include "PalvineTransport/Stores/NativeSessionMemo.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace palvine {
namespace {

using test::Outcome;

class SessionMemo : public testing::Test {
protected:
    template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<Outcome<T>>();
        test::drive(std::move(task), outcome);
        return outcome;
    }
    static void settle() { QCoreApplication::processEvents(); }

    // A fetch that answers `value` (or fails) once the clock has moved one second.
    NativeSessionMemo<int>::Fetch fetchAfterASecond(int value, bool fails = false)
    {
        return [this, value, fails](CancellationToken token) -> QCoro::Task<int> {
            return slowFetch(clock, &fetches, value, fails, std::move(token));
        };
    }
    static QCoro::Task<int> slowFetch(std::shared_ptr<ManualClock> clock, int* fetches, int value, bool fails,
                                      CancellationToken token)
    {
        ++*fetches;
        co_await clock->sleep(std::chrono::seconds(1), token);
        if (fails)
            throw std::runtime_error("fetch failed");
        co_return value;
    }
    void advance()
    {
        clock->advance(std::chrono::seconds(1));
        settle();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int fetches = 0;
    const QDateTime day = QDateTime(QDate(2025, 3, 9), QTime(12, 0), Qt::UTC);
};

TEST_F(SessionMemo, ServesOneFetchToEveryCallerForTheTimeToLive)
{
    NativeSessionMemo<int> memo(600);
    auto first = start(memo.value(day, fetchAfterASecond(1)));
    auto second = start(memo.value(day, fetchAfterASecond(2)));
    advance();
    ASSERT_TRUE(first->finished && second->finished);
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(second->value, 1) << "the second caller joins the first fetch";
    EXPECT_EQ(fetches, 1);
    EXPECT_FALSE(memo.isFetching());

    auto fresh = start(memo.value(day.addMSecs(599'900), fetchAfterASecond(3)));
    settle();
    EXPECT_EQ(fresh->value, 1);
    auto stale = start(memo.value(day.addSecs(600), fetchAfterASecond(4)));
    advance();
    EXPECT_EQ(stale->value, 4);
    EXPECT_EQ(memo.cached()->second, day.addSecs(600)) << "the date is the now of the call that fetched";
}

TEST_F(SessionMemo, InvalidationEndsTheFetchAndItsCallers)
{
    NativeSessionMemo<int> memo(600);
    auto first = start(memo.value(day, fetchAfterASecond(1)));
    auto joiner = start(memo.value(day, fetchAfterASecond(2)));
    memo.invalidate();
    settle();
    ASSERT_TRUE(first->finished && joiner->finished);
    EXPECT_TRUE(isCancellation(first->error));
    EXPECT_TRUE(isCancellation(joiner->error));
    EXPECT_FALSE(memo.cached());
    auto next = start(memo.value(day, fetchAfterASecond(5)));
    advance();
    EXPECT_EQ(next->value, 5);
    EXPECT_EQ(fetches, 2);
}

TEST_F(SessionMemo, ClearingDuringAFetchStillCachesItsValue)
{
    NativeSessionMemo<int> memo(600);
    memo.seed(7, day);
    memo.clear();
    auto first = start(memo.value(day, fetchAfterASecond(8)));
    memo.clear();
    advance();
    EXPECT_EQ(first->value, 8);
    ASSERT_TRUE(memo.cached());
    EXPECT_EQ(memo.cached()->first, 8);
}

TEST_F(SessionMemo, FailuresReachEveryWaiterAndAreNotKept)
{
    NativeSessionMemo<int> memo(600);
    auto first = start(memo.value(day, fetchAfterASecond(1, true)));
    auto joiner = start(memo.value(day, fetchAfterASecond(2)));
    advance();
    EXPECT_EQ(test::describe(first->error), "fetch failed");
    EXPECT_EQ(test::describe(joiner->error), "fetch failed");
    EXPECT_FALSE(memo.cached());
    EXPECT_FALSE(memo.isFetching());
}

TEST_F(SessionMemo, SeedingPrimesOnlyAnEmptyMemo)
{
    NativeSessionMemo<int> memo(600);
    memo.seed(1, day.addSecs(60)); // later than the caller's now: fresh
    memo.seed(2, day);
    auto read = start(memo.value(day, fetchAfterASecond(3)));
    settle();
    EXPECT_EQ(read->value, 1);
    EXPECT_EQ(memo.cached()->second, day.addSecs(60));
    EXPECT_EQ(fetches, 0);
}

} // namespace
} // namespace palvine
