#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace palvine;

TEST(AsyncCancellation, CancelRunsEachLiveCallbackOnceInRegistrationOrder)
{
    CancellationSource source;
    std::vector<int> ran;
    auto first = source.token().onCancel([&] { ran.push_back(1); });
    auto dropped = source.token().onCancel([&] { ran.push_back(2); });
    auto third = source.token().onCancel([&] { ran.push_back(3); });
    dropped.reset();

    source.cancel();
    source.cancel();
    EXPECT_EQ(ran, (std::vector{1, 3}));

    auto late = source.token().onCancel([&] { ran.push_back(4); });
    EXPECT_EQ(ran, (std::vector{1, 3, 4})) << "a callback on a cancelled token runs at once";
}

TEST(AsyncCancellation, CallbacksMayDropOtherRegistrationsOrTheSourceItself)
{
    auto source = std::make_unique<CancellationSource>();
    const CancellationToken token = source->token();
    bool laterRan = false;
    CancellationCallback later;
    auto first = token.onCancel([&] {
        later.reset();
        source.reset();
    });
    later = token.onCancel([&] { laterRan = true; });

    source->cancel();
    EXPECT_FALSE(laterRan);
    EXPECT_TRUE(token.isCancelled());
}

TEST(AsyncCancellation, LinkedSourceFollowsItsParentOnly)
{
    CancellationSource parent;
    CancellationSource child(parent.token());
    CancellationSource sibling(parent.token());

    child.cancel();
    EXPECT_FALSE(parent.isCancelled());
    EXPECT_FALSE(sibling.isCancelled());

    parent.cancel();
    EXPECT_TRUE(sibling.token().isCancelled());
    EXPECT_TRUE(CancellationSource(parent.token()).isCancelled()) << "linked to a cancelled parent";
}

TEST(AsyncCancellation, CheckCancelledThrowsTheSilentError)
{
    EXPECT_NO_THROW(CancellationToken().checkCancelled());
    CancellationSource source;
    EXPECT_NO_THROW(source.token().checkCancelled());
    source.cancel();
    EXPECT_THROW(source.token().checkCancelled(), CancellationError);

    EXPECT_TRUE(isCancellation(std::make_exception_ptr(CancellationError())));
    EXPECT_FALSE(isCancellation(std::make_exception_ptr(std::runtime_error("offline"))));
    EXPECT_FALSE(isCancellation(nullptr));
}
