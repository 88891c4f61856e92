#include "PalvineKit/ChatCards/NativeChatTopicCard.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "tests/PalvineKit/ChatCards/ChatControlStandIn.h"
#include "tests/support/ViewHarness.h"

#include <QGuiApplication>
#include <QTest>

namespace palvine {
namespace {

// The application's state as the platform would report it.
void reportApplicationState(Qt::ApplicationState state)
{
    emit qGuiApp->applicationStateChanged(state);
}

class ChatTopicCardTest : public test::ViewHarness {
protected:
    test::StandInControlState state;

    void SetUp() override
    {
        ViewHarness::SetUp();
        state.topicList = {{QStringLiteral("t1"), QStringLiteral("How was the trip?")},
                           {QStringLiteral("t2"), QStringLiteral("Any new recipes?")},
                           {QStringLiteral("t3"), QStringLiteral("Did the plant bloom?")}};
    }
};

TEST_F(ChatTopicCardTest, LoadsWhilePlacedAndActsOnTopics)
{
    {
        NativeChatTopicCard card(&state);
        show(&card, QSize(400, 220));
        EXPECT_EQ(state.calls_, QStringList{QStringLiteral("loadTopics")});
        ASSERT_EQ(card.topicButtons().size(), 3);
        save(&card, QStringLiteral("chat-topics"));
        click(card.topicButtons()[0]);
        click(card.closeButtons()[0]);
        click(card.putAway());
        EXPECT_EQ(state.calls_.mid(1), (QStringList{QStringLiteral("pickTopic:t1"), QStringLiteral("dismissTopic:t1"),
                                                    QStringLiteral("skipTopics")}));
        reportApplicationState(Qt::ApplicationInactive);
        reportApplicationState(Qt::ApplicationActive);
        EXPECT_EQ(state.calls_.last(), QStringLiteral("checkTopics")) << "coming back checks";
        state.working = true;
        state.announce();
        EXPECT_FALSE(card.isEnabled()) << "busy disables the card";
    }
    EXPECT_EQ(state.calls_.last(), QStringLiteral("stopTopics")) << "removing the card stops the refresh";
}

TEST_F(ChatTopicCardTest, PagesTurnByDistanceOrFlickAndStayInRange)
{
    NativeChatTopicCard card(&state);
    show(&card, QSize(336, 220)); // a pager 300 points wide
    const struct {
        double translation, predicted;
        int page;
    } steps[] = {{-100, -100, 0}, // exactly a third, slow: no turn
                 {-101, -101, 1}, // past a third
                 {-20, -151, 2},  // a flick
                 {-200, -200, 2}, // the last topic stays
                 {0, 200, 1},     // no translation, a big prediction: previous
                 {150, 150, 0},   {150, 150, 0}};
    for (const auto& step : steps) {
        card.finishDrag(step.translation, step.predicted);
        EXPECT_EQ(card.currentPage(), step.page) << step.translation << " " << step.predicted;
    }
    click(card.dots()[2]);
    EXPECT_EQ(card.currentPage(), 2);
    state.topicList.removeLast();
    state.announce();
    EXPECT_EQ(card.currentPage(), 1) << "a shorter list shows its last topic";
    state.topicList << NativeChatTopic{QStringLiteral("t4"), QStringLiteral("More?")};
    state.announce();
    EXPECT_EQ(card.currentPage(), 2) << "the index survives and comes back";
    state.topicsShown = false;
    state.announce();
    EXPECT_FALSE(card.isVisible());
}

} // namespace
} // namespace palvine
