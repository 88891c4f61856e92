#include "PalvineKit/Shared/NativeGoodbyeView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

// The goodbye page in a sheet over a window; the removal waits for the test's clock.
class GoodbyeViewTest : public test::ViewHarness {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int removals = 0;
    int dismissals = 0;
    bool failing = false;
    QWidget window;
    NativeGoodbyeView* page = nullptr;
    NativeSheetHost* host = nullptr;

    void SetUp() override
    {
        ViewHarness::SetUp();
        show(&window, QSize(600, 500));
        page = new NativeGoodbyeView(
            QStringLiteral("Mochi"),
            [this]() -> QCoro::Task<void> {
                ++removals;
                co_await clock->sleep(1s);
                if (failing)
                    throw PalvineError::invalidResponse();
            },
            [this] { ++dismissals; });
        host = NativeSheetHost::present(&window, page);
        settle();
    }
    NativeButton* button(const char* name) { return find<NativeButton>(page, QString::fromLatin1(name)); }
};

TEST_F(GoodbyeViewTest, OneRemovalAtATimeAndTheSheetHoldsWhileItRuns)
{
    EXPECT_EQ(find<NativeText>(page, QStringLiteral("goodbye.title"))->text(), QStringLiteral("Say goodbye to Mochi?"));
    click(button("goodbye.confirm"));
    settle();
    EXPECT_EQ(page->state().phase, NativeGoodbyeState::Phase::deleting);
    EXPECT_FALSE(button("goodbye.confirm")->isEnabled());
    EXPECT_FALSE(button("goodbye.cancel")->isEnabled());
    EXPECT_TRUE(find(page, QStringLiteral("goodbye.loading")));
    EXPECT_TRUE(host->blocksDismissal());
    save(&window, QStringLiteral("goodbye-deleting"));
    test::run(page->confirm()); // a second confirmation while deleting does nothing
    EXPECT_EQ(removals, 1);

    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return dismissals == 1; }));
    EXPECT_EQ(page->state().phase, NativeGoodbyeState::Phase::finished) << "a removal that went through is done";
    EXPECT_FALSE(host->blocksDismissal());
}

TEST_F(GoodbyeViewTest, AFailureSaysSoAndLetsThePersonTryAgainOrCancel)
{
    failing = true;
    click(button("goodbye.confirm"));
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return page->state().phase == NativeGoodbyeState::Phase::failed; }));
    settle();
    EXPECT_TRUE(find(page, QStringLiteral("goodbye.failure")));
    EXPECT_TRUE(button("goodbye.confirm")->isEnabled());
    EXPECT_EQ(dismissals, 0);
    save(&window, QStringLiteral("goodbye-failed"));

    failing = false;
    click(button("goodbye.confirm"));
    settle();
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("goodbye.failure"))) << "a new try clears the message";
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return dismissals == 1; }));
    EXPECT_EQ(removals, 2);
}

} // namespace
} // namespace palvine
