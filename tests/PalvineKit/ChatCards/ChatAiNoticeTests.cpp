#include "PalvineKit/ChatCards/NativeChatAiNotice.h"
#include "PalvineKit/ChatCards/NativeChatAiNoticeReceipt.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/support/ViewHarness.h"

#include <QTemporaryDir>
#include <QVariantMap>

namespace palvine {
namespace {

TEST(ChatAiNoticeReceipt, ComesBackAfterAnIdleGapOrThreeHours)
{
    const struct {
        const char* what;
        std::optional<double> shownAt, lastActiveAt;
        double now;
        bool show;
    } cases[] = {
        {"never shown", std::nullopt, std::nullopt, 100, true}, {"only shown", 0, std::nullopt, 100, true},
        {"29 minutes away", 0, 1000, 1000 + 29 * 60, false},    {"30 minutes away", 0, 1000, 1000 + 30 * 60, true},
        {"chatting for 2:59", 0, 10700, 10799, false},          {"chatting for 3 hours", 0, 10750, 10800, true}};
    for (const auto& c : cases)
        EXPECT_EQ(NativeChatAiNoticeReceipt::shouldShow(c.shownAt, c.lastActiveAt, c.now), c.show) << c.what;
}

class ChatAiNoticeTest : public test::ViewHarness {
protected:
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    void SetUp() override
    {
        ViewHarness::SetUp();
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
    }
    double now() const { return static_cast<double>(clock->wallNow().toMSecsSinceEpoch()) / 1000; }
};

TEST_F(ChatAiNoticeTest, ShowsOnTheFirstVisitAndStaysAwayWhileChatting)
{
    QList<QUrl> opened;
    NativeChatAiNotice card(QStringLiteral("pet_1"), QStringLiteral("Mochi"),
                            QUrl(QStringLiteral("https://svc.example/")), 3, defaults.get(), clock,
                            [&opened](const QUrl& url) { opened << url; });
    show(&card, QSize(420, 200));
    EXPECT_TRUE(card.shown());
    const QVariantMap receipt = defaults->variantValue(QStringLiteral("chat.aiNotice.pet_1"))->toMap();
    EXPECT_EQ(receipt.value(QStringLiteral("shownAt")).toDouble(), now());
    EXPECT_EQ(receipt.value(QStringLiteral("lastActiveAt")).toDouble(), now());
    save(&card, QStringLiteral("chat-ai-notice"));
    click(card.moreLink());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://svc.example/safety"))});

    click(card.okButton());
    EXPECT_FALSE(card.shown());
    // Every minute and every message the receipt moves on; three hours after it showed, it comes back.
    for (int minute = 1; minute < 180; ++minute) {
        clock->advance(std::chrono::seconds(60));
        test::ViewHarness::settle();
        ASSERT_FALSE(card.shown()) << minute;
    }
    card.setActivity(QStringLiteral("pet_1"), QStringLiteral("Mochi"), 4);
    EXPECT_FALSE(card.shown());
    clock->advance(std::chrono::seconds(60));
    settle();
    EXPECT_TRUE(card.shown());

    // Another companion's receipt is its own.
    EXPECT_TRUE(NativeChatAiNoticeReceipt::claim(QStringLiteral("pet_2"), now(), *defaults));
}

} // namespace
} // namespace palvine
