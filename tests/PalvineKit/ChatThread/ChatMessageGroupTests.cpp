#include "PalvineKit/ChatThread/NativeChatBubble.h"
#include "PalvineKit/ChatThread/NativeChatMessageGroup.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ChatThread/NativeTypingDots.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/PalvineKit/ChatThread/ChatThreadFixtures.h"
#include "tests/support/ViewHarness.h"

#include <QAbstractButton>
#include <cmath>
#include <limits>

namespace palvine {
namespace {

const QString fiveSentences =
    QStringLiteral("I went out today. The sky was huge. We saw ducks. They were loud. Then it rained.");

ChatMessage message(const QString& id, const QString& role, const QString& content,
                    std::optional<QString> source = QStringLiteral("llm"))
{
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.source = std::move(source);
    return m;
}

class ChatMessageGroupTest : public test::ViewHarness {
protected:
    test::StandInPacer pacer;
    test::StandInThreadState state;
    QWidget* avatar = nullptr;
    QWidget* extra = nullptr;

    std::unique_ptr<NativeChatMessageGroup> group(const ChatMessage& m)
    {
        avatar = new QWidget;
        avatar->setObjectName(QStringLiteral("avatar"));
        avatar->setFixedSize(28, 28);
        extra = new QWidget;
        extra->setObjectName(QStringLiteral("extra"));
        extra->setFixedSize(40, 10);
        auto view = std::make_unique<NativeChatMessageGroup>(m, QStringLiteral("Mochi"), &pacer, &state, avatar, extra);
        show(view.get(), QSize(420, 400));
        return view;
    }
    std::unique_ptr<NativeChatMessageGroup> streaming(const QString& text)
    {
        avatar = new QWidget;
        avatar->setFixedSize(28, 28);
        auto view = std::make_unique<NativeChatMessageGroup>(text, QStringLiteral("Mochi"), &pacer, &state, avatar);
        show(view.get(), QSize(420, 400));
        return view;
    }
    // The bubbles of the message's pieces (the typing row has a bubble of its own).
    static QList<NativeChatBubble*> bubbles(QWidget* view)
    {
        return view->findChildren<NativeChatBubble*>(QStringLiteral("chat.bubble"));
    }
    static bool typing(QWidget* view) { return view->findChild<NativeTypingDots*>() != nullptr; }
    // The bubble row that holds the avatar, or -1.
    int avatarRow(QWidget* view) const
    {
        const auto all = bubbles(view);
        for (int index = 0; index < all.size(); ++index)
            if (all[index]->parentWidget() == avatar->parentWidget() && avatar->isVisible())
                return index;
        return -1;
    }
};

TEST_F(ChatMessageGroupTest, ALanguageModelReplyOfFiveSentencesBecomesThreeBubbles)
{
    auto view = group(message(QStringLiteral("r1"), QStringLiteral("pet"), fiveSentences));
    EXPECT_EQ(view->shownTexts(), (QStringList{QStringLiteral("I went out today."), QStringLiteral("The sky was huge."),
                                               QStringLiteral("We saw ducks. They were loud. Then it rained.")}));
    const auto all = bubbles(view.get());
    ASSERT_EQ(all.size(), 3);
    EXPECT_FALSE(all[0]->tail());
    EXPECT_FALSE(all[1]->tail());
    EXPECT_TRUE(all[2]->tail());
    EXPECT_EQ(avatarRow(view.get()), 2);
    EXPECT_EQ(extra->parentWidget(), all[2]) << "the extra view sits in the final bubble";
    EXPECT_FALSE(typing(view.get()));
    save(view.get(), QStringLiteral("chat-group-three-pieces"));
}

TEST_F(ChatMessageGroupTest, APacedReplyRevealsPieceByPieceWithDotsBelow)
{
    const ChatMessage reply = message(QStringLiteral("r1"), QStringLiteral("pet"), fiveSentences);
    pacer.pace(reply.id, fiveSentences, 1);
    auto view = group(reply);
    struct Step {
        int visible, bubbles;
        bool dots;
        int avatarAt;
    };
    for (const Step step : {Step{1, 1, true, -1}, Step{2, 2, true, -1}, Step{3, 3, false, 2}}) {
        pacer.visible = step.visible;
        emit pacer.changed();
        settle();
        EXPECT_EQ(bubbles(view.get()).size(), step.bubbles) << step.visible;
        EXPECT_EQ(typing(view.get()), step.dots) << step.visible;
        EXPECT_EQ(avatarRow(view.get()), step.avatarAt) << "the avatar waits for the final piece";
    }
}

TEST_F(ChatMessageGroupTest, ReduceMotionShowsEveryPieceAtOnceAndTellsThePacer)
{
    const ChatMessage reply = message(QStringLiteral("r1"), QStringLiteral("pet"), fiveSentences);
    pacer.pace(reply.id, fiveSentences, 1);
    ViewEnvironment::shared().setReduceMotion(true);
    auto view = group(reply);
    EXPECT_EQ(pacer.reduceMotionWrites.last(), true);
    EXPECT_EQ(bubbles(view.get()).size(), 3);
    EXPECT_FALSE(typing(view.get()));
}

TEST_F(ChatMessageGroupTest, OtherRepliesAndTheUsersOwnShowOneBubble)
{
    auto other = group(message(QStringLiteral("r2"), QStringLiteral("pet"), fiveSentences, std::nullopt));
    EXPECT_EQ(bubbles(other.get()).size(), 1);

    state.pinned.insert(QStringLiteral("u1"));
    state.uses.insert(QStringLiteral("u1"), NativeMemoryUse{NativeChatMemory{}, 0});
    auto mine = group(
        message(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("  hi there.  Yes. "), std::nullopt));
    EXPECT_EQ(mine->shownTexts(), QStringList{QStringLiteral("  hi there.  Yes. ")}) << "typed text kept exactly";
    const auto bubble = bubbles(mine.get()).value(0);
    ASSERT_NE(bubble, nullptr);
    EXPECT_GE(bubble->mapTo(mine.get(), QPoint(0, 0)).x(), 48);
    EXPECT_EQ(bubble->mapTo(mine.get(), QPoint(bubble->width(), 0)).x(), mine->width());
    EXPECT_EQ(mine->findChild<QAbstractButton*>(QStringLiteral("chat.memoryLink")), nullptr);
    auto* pinnedNote = find<NativeText>(mine.get(), QStringLiteral("chat.pinned"));
    EXPECT_EQ(pinnedNote->contentsMargins().left(), 0);
    EXPECT_TRUE(bubble->findChild<NativeText*>()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(ChatMessageGroupTest, AStreamingReplyShowsItsFirstPieceAndGrowsInPlace)
{
    auto view = streaming(QString());
    EXPECT_TRUE(bubbles(view.get()).isEmpty());
    EXPECT_TRUE(typing(view.get()));
    EXPECT_TRUE(avatar->isVisible()) << "the dots carry the avatar while no text came: "
                                     << avatar->parentWidget()->objectName().toStdString();

    view->setStreamingText(QStringLiteral("Hello there"));
    settle();
    EXPECT_EQ(view->shownTexts(), QStringList{QStringLiteral("Hello there")});
    EXPECT_FALSE(typing(view.get()));
    EXPECT_EQ(avatarRow(view.get()), 0);

    view->setStreamingText(QStringLiteral("Hello there. How are"));
    settle();
    EXPECT_EQ(view->shownTexts(), QStringList{QStringLiteral("Hello there.")});
    EXPECT_TRUE(typing(view.get()));
    EXPECT_EQ(avatarRow(view.get()), -1);
    const NativeText* first = bubbles(view.get())[0]->findChild<NativeText*>();

    view->setStreamingText(QStringLiteral("Hello there. How are you"));
    settle();
    EXPECT_EQ(bubbles(view.get())[0]->findChild<NativeText*>(), first) << "rows are kept while the text grows";
}

TEST_F(ChatMessageGroupTest, ReplacingShowsOnlyTheThinkingRowUntilItEnds)
{
    const ChatMessage reply = message(QStringLiteral("r1"), QStringLiteral("pet"), fiveSentences);
    state.replacingID = reply.id;
    auto view = group(reply);
    EXPECT_TRUE(bubbles(view.get()).isEmpty() && typing(view.get()));
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("chat.replacing"))->text(),
              QStringLiteral("Mochi is thinking of another way to say it…"));
    state.replacingID.reset();
    state.announce();
    EXPECT_EQ(bubbles(view.get()).size(), 3);
    EXPECT_EQ(view->findChild<NativeText*>(QStringLiteral("chat.replacing")), nullptr);
}

TEST_F(ChatMessageGroupTest, CallReceiptsShowTheirLengthAsAChip)
{
    const struct {
        double seconds;
        std::optional<QString> text;
    } cases[] = {{59.9, QStringLiteral("0:59")},
                 {605, QStringLiteral("10:05")},
                 {75.9, QStringLiteral("1:15")},
                 {3600, QStringLiteral("60:00")},
                 {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                 {std::numeric_limits<double>::infinity(), std::nullopt},
                 {-3, std::nullopt},
                 {1e300, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(NativeChatMessageGroup::callDuration(c.seconds), c.text) << c.seconds;

    ChatMessage call =
        message(QStringLiteral("c1"), QStringLiteral("pet"), QStringLiteral("ignored"), QStringLiteral("call_system"));
    call.call = ChatCallReceipt{QStringLiteral("call-1"), 605};
    auto view = group(call);
    EXPECT_TRUE(bubbles(view.get()).isEmpty());
    EXPECT_EQ(find<NativeChatTimeChip>(view.get(), QStringLiteral("chat.callChip"))->text(),
              QStringLiteral("Call with Mochi · 10:05"));
}

TEST_F(ChatMessageGroupTest, TheMemoryLinkSitsUnderTheNearestPieceAndOpensTheMemory)
{
    const QString twoPieces = QStringLiteral("You like tea. I remember that!");
    for (const qint64 index : {qint64{5}, qint64{-1}}) {
        const ChatMessage reply = message(QStringLiteral("r1"), QStringLiteral("pet"), twoPieces);
        NativeChatMemory memory;
        memory.id = QStringLiteral("mem-1");
        memory.content = QStringLiteral("likes green tea");
        state.uses.insert(reply.id, NativeMemoryUse{memory, index});
        state.pinned.insert(reply.id);
        auto view = group(reply);
        const auto all = bubbles(view.get());
        ASSERT_EQ(all.size(), 2);
        auto* link = find<QAbstractButton>(view.get(), QStringLiteral("chat.memoryLink"));
        EXPECT_EQ(link->parentWidget(), all[index > 0 ? 1 : 0]->parentWidget());
        EXPECT_EQ(link->text(), QStringLiteral("From memory: likes green tea"));
        EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("chat.pinned"))->contentsMargins().left(), 36);
        click(link);
        EXPECT_EQ(state.opened.last(), QStringLiteral("mem-1"));
        if (index > 0)
            save(view.get(), QStringLiteral("chat-group-memory"));
    }
}

} // namespace
} // namespace palvine
