#include "Platform/Async/ManualClock.h"
#include "Platform/Async/SharedResult.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace palvine;
using namespace std::chrono_literals;

TEST(AsyncSharedResult, EveryWaiterGetsTheSameValueFromOneRun)
{
    ManualClock clock;
    int runs = 0;
    SharedResult<QStringList> shared([&](CancellationToken token) -> QCoro::Task<QStringList> {
        ++runs;
        co_await clock.sleep(1s, token);
        co_return QStringList{QStringLiteral("a"), QStringLiteral("b")};
    });
    std::vector<QStringList> got;
    const auto waiter = [&]() -> QCoro::Task<void> { got.push_back(co_await shared.get()); };

    waiter();
    waiter();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(got.empty());
    clock.advance(1s);
    const QStringList expected{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(got, (std::vector{expected, expected})) << "a later waiter must not get a moved-from value";

    waiter();
    EXPECT_EQ(got.size(), 3U);
    EXPECT_EQ(runs, 1) << "the result is kept";
    shared.reset();
    waiter();
    EXPECT_EQ(runs, 2);
}

TEST(AsyncSharedResult, EveryWaiterGetsTheSameError)
{
    ManualClock clock;
    SharedResult<int> shared([&](CancellationToken token) -> QCoro::Task<int> {
        co_await clock.sleep(1s, token);
        throw std::runtime_error("offline");
    });
    std::vector<std::exception_ptr> errors;
    const auto waiter = [&]() -> QCoro::Task<void> {
        try {
            co_await shared.get();
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    };

    waiter();
    waiter();
    clock.advance(1s);
    waiter();
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_EQ(errors[0], errors[2]);
    try {
        std::rethrow_exception(errors[0]);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "offline");
    }
}

TEST(AsyncSharedResult, CancelledWaiterLeavesAloneAndDestructionCancelsTheWork)
{
    ManualClock clock;
    auto shared = std::make_unique<SharedResult<int>>(
        [&, label = QStringLiteral("captured")](CancellationToken token) -> QCoro::Task<int> {
            try {
                co_await clock.sleep(1s, token);
            } catch (const CancellationError&) {
                EXPECT_EQ(label, QStringLiteral("captured")) << "the work's captures outlive the owner";
                throw;
            }
            co_return 7;
        });
    std::vector<int> values;
    int cancelled = 0;
    const auto waiter = [&](CancellationToken token) -> QCoro::Task<void> {
        try {
            values.push_back(co_await shared->get(token));
        } catch (const CancellationError&) {
            ++cancelled;
        }
    };

    CancellationSource leaving;
    waiter(leaving.token());
    waiter({});
    leaving.cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(clock.pendingSleeps(), 1) << "the work goes on for the other waiter";
    clock.advance(1s);
    EXPECT_EQ(values, std::vector{7});

    shared->reset();
    waiter({});
    waiter({});
    shared.reset();
    EXPECT_EQ(cancelled, 3);
    EXPECT_EQ(clock.pendingSleeps(), 0);
}
