#include "PalvineKit/ChatCards/ChatLookupCards.h"
#include "PalvineKit/ChatCards/NativeChatBNotice.h"
#include "PalvineKit/ChatCards/NativeChatCallLines.h"
#include "PalvineKit/ChatCards/NativeChatFailureView.h"
#include "PalvineKit/ChatCards/NativeChatLengthMenu.h"
#include "PalvineKit/ChatThread/NativeChatRow.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "tests/PalvineKit/ChatCards/ChatControlStandIn.h"
#include "tests/support/ViewHarness.h"

#include <QMenu>
#include <QTest>

namespace palvine {
namespace {

class ChatControlsTest : public test::ViewHarness {
protected:
    test::StandInControlState state;

    static QStringList texts(QWidget* root, const QString& name)
    {
        QStringList found;
        for (const NativeText* text : root->findChildren<NativeText*>(name))
            found << text->text();
        return found;
    }
};

TEST_F(ChatControlsTest, FailedTurnsOfferRetryOnlyWhenUnsent)
{
    const struct {
        NativeChatFailure failure;
        bool busy;
        bool retry;
        bool enabled;
    } cases[] = {{NativeChatFailure::held(QStringLiteral("daily_limit")), false, false, false},
                 {NativeChatFailure::held(QStringLiteral("paused")), false, false, false},
                 {NativeChatFailure::unsent(), false, true, true},
                 {NativeChatFailure::unsent(), true, true, false}};
    for (const auto& c : cases) {
        int retried = 0;
        NativeChatFailureView view(
            NativeFailedChatTurn(QStringLiteral("chatb.undo"), std::nullopt, c.failure, std::nullopt), c.busy,
            [&retried] { ++retried; });
        show(&view, QSize(360, 120));
        EXPECT_EQ(view.retryButton() != nullptr, c.retry);
        EXPECT_EQ(find<NativeText>(&view, QStringLiteral("chat.failure.note"))->text(), c.failure.note());
        EXPECT_TRUE(view.findChildren<NativeText*>().first()->text() == QStringLiteral("chatb.undo"))
            << "the turn's text is shown verbatim";
        if (view.retryButton()) {
            EXPECT_EQ(view.retryButton()->isEnabled(), c.enabled);
            click(view.retryButton());
            EXPECT_EQ(retried, c.enabled ? 1 : 0);
        }
    }
}

TEST_F(ChatControlsTest, LookupCardsShowSafeLinksAndKnownUnits)
{
    ChatWeatherCard weather;
    weather.place = QStringLiteral("Lisbon");
    weather.date = QStringLiteral("2026-05-20");
    weather.unit = QStringLiteral("C");
    weather.high = 20;
    weather.low = 12;
    ChatLinkCard link;
    link.title = QStringLiteral("Tides today");
    link.url = QStringLiteral("https://example.org/tides");
    link.points = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four"),
                   QStringLiteral("five")};
    EXPECT_EQ(ChatLookupCards::range(weather, QLocale(QStringLiteral("en"))), QStringLiteral("12°–20°C"));

    QList<QUrl> opened;
    ChatLookupCards both(link, weather, [&opened](const QUrl& url) { opened << url; });
    show(&both, QSize(360, 400));
    EXPECT_TRUE(both.showsWeather());
    ASSERT_NE(both.linkButton(), nullptr);
    EXPECT_EQ(opened.size(), 0) << "nothing opens before a click";
    click(both.linkButton());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/tides"))});
    const QStringList shown = [&] {
        QStringList all;
        for (const NativeText* text : both.findChildren<NativeText*>())
            all << text->text();
        return all;
    }();
    EXPECT_TRUE(shown.contains(QStringLiteral("three")));
    EXPECT_FALSE(shown.contains(QStringLiteral("four"))) << "at most three points";
    EXPECT_TRUE(shown.contains(QStringLiteral("example.org")));
    EXPECT_EQ(shown.filter(QStringLiteral("°")).size(), 1) << "no current temperature line without `now`";

    struct Odd {
        const char* url;
        const char* unit;
    };
    for (const Odd odd :
         {Odd{"http://example.org/", "c"}, Odd{"https://user:pw@example.org/", "K"}, Odd{"https:///nohost", "F"}}) {
        link.url = QString::fromLatin1(odd.url);
        weather.unit = QString::fromLatin1(odd.unit);
        ChatLookupCards view(link, weather);
        EXPECT_EQ(view.linkButton(), nullptr) << odd.url;
        EXPECT_EQ(view.showsWeather(), weather.unit == QLatin1String("F")) << odd.unit;
    }
    ChatLookupCards none(std::nullopt, std::nullopt);
    EXPECT_TRUE(none.isHidden());
}

TEST_F(ChatControlsTest, CallLinesShowTheCallsAfterTheirMessage)
{
    state.callList = {
        NativeChatCall(QStringLiteral("c1"), 95, QStringLiteral("That was lovely."), QStringLiteral("m1")),
        NativeChatCall(QStringLiteral("c2"), 0, std::nullopt, QStringLiteral("m1")),
        NativeChatCall(QStringLiteral("c3"), 3725, std::nullopt, std::nullopt)};
    const struct {
        std::optional<QString> after;
        QStringList chips;
        int followUps;
    } cases[] = {
        {QStringLiteral("m1"), {QStringLiteral("Call with Mochi · 1:35"), QStringLiteral("Call with Mochi · 0:00")}, 1},
        {std::nullopt, {QStringLiteral("Call with Mochi · 62:05")}, 0},
        {QStringLiteral("m2"), {}, 0}};
    for (const auto& c : cases) {
        NativeChatCallLines view(&state, QStringLiteral("Mochi"), [] { return nullptr; }, c.after);
        QStringList chips;
        for (const NativeChatTimeChip* chip : view.findChildren<NativeChatTimeChip*>())
            chips << chip->text();
        EXPECT_EQ(chips, c.chips);
        EXPECT_EQ(texts(&view, QStringLiteral("chat.call.followUp")).size(), c.followUps);
    }
}

TEST_F(ChatControlsTest, LengthMenuFollowsTheServiceAndCallsTheState)
{
    state.caps.replyLength = true;
    state.caps.memories = true;
    NativeChatLengthMenu menu(&state, QStringLiteral("Mochi"));
    show(&menu);
    EXPECT_TRUE(menu.isVisible());
    QMenu* items = menu.menu();
    auto* shortLength = items->findChild<QAction*>(QStringLiteral("chat.length.short"));
    auto* normalLength = items->findChild<QAction*>(QStringLiteral("chat.length.normal"));
    ASSERT_TRUE(shortLength && normalLength);
    EXPECT_TRUE(shortLength->icon().isNull());
    EXPECT_FALSE(normalLength->icon().isNull()) << "the chosen length carries the check mark";
    normalLength->trigger();
    items->findChild<QAction*>(QStringLiteral("chat.memories"))->trigger();
    EXPECT_EQ(state.calls_, (QStringList{QStringLiteral("setLength:normal"), QStringLiteral("openMemories:-")}));

    state.working = true;
    items = menu.menu();
    EXPECT_FALSE(items->findChild<QAction*>(QStringLiteral("chat.length.short"))->isEnabled());
    EXPECT_TRUE(items->findChild<QAction*>(QStringLiteral("chat.memories"))->isEnabled());

    state.caps.replyLength = false;
    state.announce();
    EXPECT_FALSE(menu.isVisible()) << "no lengths, no menu, memories or not";
    state.caps.replyLength = true;
    state.service = false;
    state.announce();
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(ChatControlsTest, NoticeStripShowsEachNoticeInItsPlace)
{
    CompanionMemory tea;
    tea.id = QStringLiteral("mem-1");
    tea.content = QStringLiteral("likes tea");
    CompanionMemory pinned;
    pinned.id = QStringLiteral("mem-2");
    pinned.content = QStringLiteral("a pinned reply");
    pinned.sourceMessageId = QStringLiteral("m1");
    state.memoryList = {tea, pinned};
    ChatMessage reply;
    reply.id = QStringLiteral("m1");
    reply.role = QStringLiteral("pet");

    NativeChatBNotice thread(&state, QStringLiteral("Mochi"), {reply}, false);
    NativeChatBNotice composer(&state, QStringLiteral("Mochi"), {reply}, true);
    show(&thread, QSize(360, 60));
    show(&composer, QSize(360, 60));

    state.current =
        NativeChatNotice{NativeChatNotice::Kind::remembered, {QStringLiteral("mem-1"), QStringLiteral("gone")}, {}};
    state.announce();
    EXPECT_TRUE(thread.isVisible());
    EXPECT_FALSE(composer.isVisible());
    EXPECT_EQ(texts(&thread, QStringLiteral("chat.notice.title")),
              QStringList{QStringLiteral("Mochi remembered 2 things")});
    EXPECT_EQ(texts(&thread, QStringLiteral("chat.notice.detail")), QStringList{QStringLiteral("likes tea")});
    save(&thread, QStringLiteral("chat-notice-remembered"));
    click(thread.action());
    EXPECT_EQ(state.calls_, (QStringList{QStringLiteral("openMemories:mem-1"), QStringLiteral("dismissNotice")}));

    state.calls_.clear();
    state.current = NativeChatNotice{NativeChatNotice::Kind::pinned, {}, QStringLiteral("m1")};
    state.working = true;
    state.announce();
    EXPECT_FALSE(thread.isVisible());
    ASSERT_TRUE(composer.isVisible());
    EXPECT_FALSE(composer.action()->isEnabled()) << "undo waits while the state is busy";
    state.working = false;
    state.announce();
    click(composer.action());
    EXPECT_EQ(state.calls_, QStringList{QStringLiteral("togglePin:m1")});

    state.current = NativeChatNotice{NativeChatNotice::Kind::pinned, {}, QStringLiteral("elsewhere")};
    state.announce();
    EXPECT_EQ(composer.action(), nullptr) << "no undo for a message not in the list";

    state.calls_.clear();
    state.current = NativeChatNotice{NativeChatNotice::Kind::cap, {}, {}};
    state.announce();
    click(composer.action());
    EXPECT_EQ(state.calls_, (QStringList{QStringLiteral("openMemories:mem-2"), QStringLiteral("dismissNotice")}));

    // Swipes: 20 points up keep the strip, 21 put it away.
    state.calls_.clear();
    for (const int rise : {20, 21}) {
        QTest::mousePress(&composer, Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mouseRelease(&composer, Qt::LeftButton, {}, QPoint(20, 40 - rise));
    }
    EXPECT_EQ(state.calls_, QStringList{QStringLiteral("dismissNotice")});
    // Also when the swipe starts on the strip's button, which then does not act.
    QTest::mousePress(composer.action(), Qt::LeftButton, {}, QPoint(10, 30));
    QTest::mouseRelease(composer.action(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(state.calls_, (QStringList{QStringLiteral("dismissNotice"), QStringLiteral("dismissNotice")}));
}

} // namespace
} // namespace palvine
