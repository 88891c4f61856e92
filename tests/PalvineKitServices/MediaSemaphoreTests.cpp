#include "PalvineKit/Shared/NativeMediaSemaphore.h"
#include "Platform/Async/CancellationError.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

struct Holder {
    bool holding = false;
    bool failed = false;
};

QCoro::Task<void> take(NativeMediaSemaphore* semaphore, std::shared_ptr<Holder> holder, CancellationToken token = {})
{
    try {
        co_await semaphore->acquire(token);
        holder->holding = true;
    } catch (const CancellationError&) {
        holder->failed = true;
    }
}

TEST(MediaSemaphoreTest, PermitsGoFirstInFirstOutAndCancelledWaitersHoldNothing)
{
    NativeMediaSemaphore semaphore(3);
    std::vector<std::shared_ptr<Holder>> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(std::make_shared<Holder>());
        take(&semaphore, first.back());
        EXPECT_TRUE(first.back()->holding);
    }
    EXPECT_EQ(semaphore.available(), 0);

    auto a = std::make_shared<Holder>(), b = std::make_shared<Holder>(), c = std::make_shared<Holder>();
    CancellationSource cancelB;
    take(&semaphore, a);
    take(&semaphore, b, cancelB.token());
    take(&semaphore, c);
    EXPECT_EQ(semaphore.waiting(), 3);

    cancelB.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return b->failed; }));
    EXPECT_FALSE(b->holding);
    semaphore.release();
    EXPECT_TRUE(a->holding);
    EXPECT_FALSE(c->holding);
    semaphore.release();
    EXPECT_TRUE(c->holding);
    EXPECT_EQ(semaphore.available(), 0) << "a permit passes straight to the waiter";

    semaphore.cancelWaiter(QUuid::createUuid()); // nobody: nothing changes
    for (int i = 0; i < 5; ++i)
        semaphore.release();
    EXPECT_EQ(semaphore.available(), 5) << "release without a holder adds a permit, above the start";

    CancellationSource already;
    already.cancel();
    auto late = std::make_shared<Holder>();
    take(&semaphore, late, already.token());
    EXPECT_TRUE(late->failed);
    EXPECT_EQ(semaphore.available(), 5);
}

} // namespace
} // namespace palvine
