#include "PalvineModels/ChatTurn/ChatTurnState.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ChatReply reply(const char* say, std::optional<QString> messageId = std::nullopt, std::optional<QString> feel = {})
{
    ChatReply r;
    r.say = QString::fromUtf8(say);
    r.source = QStringLiteral("llm");
    r.messageId = std::move(messageId);
    r.feel = std::move(feel);
    return r;
}

ChatReactionCue cue(const char* feel, qint64 intensity)
{
    return ChatReactionCue{QString::fromUtf8(feel), intensity, {}};
}

ChatBeat2 beat(const char* say2)
{
    ChatBeat2 b;
    b.say2 = QString::fromUtf8(say2);
    b.linkCard = ChatLinkCard{"Title", "example.com", "https://example.com", {"a"}};
    return b;
}

} // namespace

TEST(ChatTurnState, NewStateHasNoMessage)
{
    const ChatTurnState state;
    EXPECT_FALSE(state.reply() || state.beat2() || state.earlyReaction() || state.isComplete());
    EXPECT_FALSE(state.message());
    ChatMessage user;
    user.id = "u1";
    EXPECT_EQ(state.merging({user}).size(), 1);
    EXPECT_EQ(state.merging({}).size(), 0);
}

TEST(ChatTurnState, EarlyReactionKeepsTheLastValidCueBeforeCompletion)
{
    struct Case {
        const char* feel;
        qint64 intensity;
        bool kept;
    };
    const Case cases[] = {{"sad", 2, true},    {"sad", 0, false},    {"sad", 4, false},
                          {"Happy", 2, false}, {"neutral", 3, true}, {"joy", 1, false}};
    for (const Case& c : cases) {
        ChatTurnState state;
        state.consume(ChatEvent::reaction(cue("happy", 1)));
        state.consume(ChatEvent::reaction(cue(c.feel, c.intensity)));
        EXPECT_EQ(state.earlyReaction()->feel, c.kept ? c.feel : "happy") << c.feel << c.intensity;
    }
    ChatTurnState state;
    state.consume(ChatEvent::complete(reply("hi")));
    state.consume(ChatEvent::reaction(cue("sad", 2)));
    EXPECT_FALSE(state.earlyReaction());
}

TEST(ChatTurnState, RepliesAndSecondBeatsFollowTheCompletion)
{
    ChatTurnState state;
    state.consume(ChatEvent::beat2(beat("too early")));
    state.consume(ChatEvent::reply(reply("r1")));
    EXPECT_FALSE(state.isComplete());
    EXPECT_FALSE(state.message());
    state.consume(ChatEvent::complete(reply("r2")));
    state.consume(ChatEvent::reply(reply("r3")));
    state.consume(ChatEvent::complete(reply("r4")));
    EXPECT_EQ(state.reply()->say, "r2");
    EXPECT_FALSE(state.beat2());
    state.consume(ChatEvent::beat2(beat("b2")));
    state.consume(ChatEvent::beat2(beat("b3")));
    EXPECT_EQ(state.beat2()->say2, "b2");

    ChatReply withBeat = reply("r");
    withBeat.beat2 = beat("inside");
    ChatTurnState carried;
    carried.consume(ChatEvent::complete(withBeat));
    carried.consume(ChatEvent::beat2(beat("later")));
    EXPECT_EQ(carried.beat2()->say2, "inside");
}

TEST(ChatTurnState, MessageIdentityAndSource)
{
    ChatTurnState local;
    local.consume(ChatEvent::complete(reply("hi")));
    const QString id = local.message()->id;
    EXPECT_TRUE(id.startsWith("local-"));
    EXPECT_EQ(id.size(), 6 + 36);
    EXPECT_EQ(id.mid(6), id.mid(6).toUpper());
    EXPECT_EQ(local.message()->id, id);
    EXPECT_FALSE(local.message()->source);
    ChatTurnState other;
    other.consume(ChatEvent::complete(reply("hi")));
    EXPECT_NE(other.message()->id, id);

    ChatTurnState served;
    served.consume(ChatEvent::complete(reply("hi", QStringLiteral("m7"))));
    EXPECT_EQ(served.message()->id, "m7");
    EXPECT_EQ(served.message()->source, "llm");
    EXPECT_EQ(served.message()->role, "pet");
    EXPECT_EQ(served.message()->content, "hi");
}

TEST(ChatTurnState, FeelIntensityAndCrisis)
{
    struct Case {
        const char* cueFeel; // null: no early cue
        std::optional<QString> replyFeel;
        std::optional<qint64> intensity;
    };
    const Case cases[] = {{"sad", QStringLiteral("sad"), 2},
                          {"sad", QStringLiteral("happy"), std::nullopt},
                          {"sad", std::nullopt, std::nullopt},
                          {nullptr, QStringLiteral("sad"), std::nullopt}};
    for (const Case& c : cases) {
        ChatTurnState state;
        if (c.cueFeel)
            state.consume(ChatEvent::reaction(cue(c.cueFeel, 2)));
        state.consume(ChatEvent::complete(reply("hi", std::nullopt, c.replyFeel)));
        EXPECT_EQ(state.message()->feelIntensity, c.intensity) << c.replyFeel.value_or("-").toStdString();
        EXPECT_EQ(state.message()->crisis, false);
    }
    ChatReply crisis = reply("lines.safety.crisis");
    crisis.source = "safety";
    ChatTurnState state;
    state.consume(ChatEvent::complete(crisis));
    EXPECT_EQ(state.message()->crisis, true);
}

TEST(ChatTurnState, MergingAppendsOnceAndKeepsWhatTheConversationShows)
{
    ChatTurnState state;
    state.consume(ChatEvent::complete(reply("hello", QStringLiteral("m1"))));

    ChatMessage user;
    user.id = "u1";
    user.role = "user";
    const QList<ChatMessage> appended = state.merging({user});
    ASSERT_EQ(appended.size(), 2);
    EXPECT_EQ(appended.at(1).id, "m1");
    EXPECT_EQ(state.merging(appended).size(), 2);
    EXPECT_EQ(state.merging(state.merging(appended)).at(1).content, appended.at(1).content);

    ChatMessage shown;
    shown.id = "m1";
    shown.role = "pet";
    shown.content = "old text";
    shown.createdAt = "2024-05-01T08:00:00Z";
    shown.feedback = ChatFeedbackMark{};
    shown.feel = "calm";
    ChatMessage duplicate = shown;
    duplicate.content = "second copy";
    state.consume(ChatEvent::beat2(beat("and one more thing")));
    const QList<ChatMessage> merged = state.merging({user, shown, duplicate});
    ASSERT_EQ(merged.size(), 3);
    const ChatMessage& m = merged.at(1);
    EXPECT_EQ(m.content, "old text");
    EXPECT_EQ(m.createdAt, shown.createdAt);
    EXPECT_TRUE(m.feedback);
    EXPECT_EQ(m.feel, "calm");
    EXPECT_EQ(m.say2, "and one more thing");
    EXPECT_EQ(m.linkCard->url, "https://example.com");
    EXPECT_EQ(m.source, "llm");
    EXPECT_EQ(m.crisis, false);
    EXPECT_FALSE(merged.at(2).say2);
}

} // namespace palvine
