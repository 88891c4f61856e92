#include "PalvineKit/Chat/NativeChatPacer.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"
#include "Platform/Async/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

using namespace palvine;

namespace {

using std::chrono::milliseconds;

ChatMessage companionReply(const QString& id, const QString& text,
                           std::optional<QString> source = QStringLiteral("llm"))
{
    ChatMessage message;
    message.id = id;
    message.role = QStringLiteral("pet");
    message.content = text;
    message.source = std::move(source);
    return message;
}

milliseconds pauseAfter(const QString& bubble)
{
    return milliseconds(qRound64(NativeReplyPacing::delay(bubble) * 1000));
}

const QString threeSentences = QStringLiteral("I missed you. The garden is full of bees today! Shall we go and see?");

class ChatPacer : public testing::Test {
protected:
    void advance(milliseconds step)
    {
        clock->advance(step);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    NativeChatPacer pacer{clock};
};

} // namespace

TEST_F(ChatPacer, RevealsBubblesAfterPausesThatGrowWithTheBubbleBefore)
{
    pacer.begin(companionReply("r1", threeSentences));
    const QStringList bubbles = pacer.pacing().bubbles;
    ASSERT_EQ(bubbles.size(), 3);
    EXPECT_EQ(pacer.visibleCount(), 1);
    EXPECT_TRUE(pacer.isPacing());

    const milliseconds first = pauseAfter(bubbles.at(0));
    advance(first - milliseconds(1));
    EXPECT_EQ(pacer.visibleCount(), 1);
    advance(milliseconds(1));
    EXPECT_EQ(pacer.visibleCount(), 2);

    const milliseconds second = pauseAfter(bubbles.at(1));
    advance(second - milliseconds(1));
    EXPECT_EQ(pacer.visibleCount(), 2);
    advance(milliseconds(1));
    EXPECT_EQ(pacer.visibleCount(), 3);
    EXPECT_FALSE(pacer.isPacing());
    EXPECT_EQ(clock->pendingSleeps(), 0);
}

TEST_F(ChatPacer, PacesOnlyCompanionRepliesOfTheLanguageModelUnlessForced)
{
    struct Case {
        const char* name;
        ChatMessage message;
        bool force;
        bool paced;
    };
    ChatMessage userMessage = companionReply("u1", threeSentences);
    userMessage.role = QStringLiteral("user");
    const Case cases[] = {
        {"model reply", companionReply("a", threeSentences), false, true},
        {"no source", companionReply("b", threeSentences, std::nullopt), false, false},
        {"no source, forced", companionReply("c", threeSentences, std::nullopt), true, true},
        {"other source", companionReply("d", threeSentences, QStringLiteral("script")), false, false},
        {"user message, forced", userMessage, true, false},
    };
    for (const Case& c : cases) {
        pacer.reset();
        pacer.begin(c.message, c.force);
        EXPECT_EQ(pacer.messageID().has_value(), c.paced) << c.name;
    }
}

TEST_F(ChatPacer, TheSameReplyKeepsItsRevealAndAGrownReplyResumes)
{
    pacer.begin(companionReply("r1", QStringLiteral("I missed you. The garden is full of bees today!")));
    const milliseconds first = pauseAfter(pacer.pacing().bubbles.at(0));
    advance(first / 2);
    pacer.begin(companionReply("r1", QStringLiteral("I missed you. The garden is full of bees today!")));
    advance(first - first / 2);
    EXPECT_EQ(pacer.visibleCount(), 2) << "an identical begin restarted the pause";

    pacer.begin(companionReply("r1", threeSentences));
    EXPECT_EQ(pacer.visibleCount(), 2);
    advance(pauseAfter(pacer.pacing().bubbles.at(1)));
    EXPECT_EQ(pacer.visibleCount(), 3);
}

TEST_F(ChatPacer, ReduceMotionShowsRepliesWholeUntilShowAll)
{
    pacer.begin(companionReply("r1", threeSentences));
    pacer.setReduceMotion(true);
    EXPECT_EQ(pacer.visibleCount(), 3);
    EXPECT_TRUE(pacer.interrupted());

    pacer.setReduceMotion(false);
    pacer.begin(companionReply("r2", threeSentences));
    EXPECT_EQ(pacer.visibleCount(), 3) << "an interrupted pacer shows the next reply whole";
    EXPECT_EQ(pacer.streamingPieces(threeSentences).size(), 3);

    pacer.showAll();
    EXPECT_FALSE(pacer.interrupted());
    pacer.begin(companionReply("r3", threeSentences));
    EXPECT_EQ(pacer.visibleCount(), 1);
    EXPECT_EQ(pacer.streamingPieces(threeSentences), QStringList{pacer.pacing().bubbles.first()});
}

TEST_F(ChatPacer, ResetForgetsTheReplyAndASingleBubbleShowsAtOnce)
{
    pacer.begin(companionReply("r1", QStringLiteral("Hello")));
    EXPECT_EQ(pacer.visibleCount(), 1);
    EXPECT_FALSE(pacer.isPacing());
    EXPECT_EQ(clock->pendingSleeps(), 0);

    pacer.begin(companionReply("r2", threeSentences));
    pacer.reset();
    EXPECT_FALSE(pacer.messageID());
    EXPECT_TRUE(pacer.pacing().bubbles.isEmpty());
    EXPECT_EQ(pacer.visibleCount(), 0);
    EXPECT_FALSE(pacer.interrupted());
    advance(milliseconds(5000));
    EXPECT_EQ(pacer.visibleCount(), 0);
}
