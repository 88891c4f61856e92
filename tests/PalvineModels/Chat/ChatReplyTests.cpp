#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ChatReply decodeReply(const QByteArray& json)
{
    return coding::decode<ChatReply>(json, coding::wire);
}

ChatReply reply(const QString& source, const QString& say = QStringLiteral("Hi"))
{
    ChatReply r;
    r.source = source;
    r.say = say;
    return r;
}

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

} // namespace

TEST(ChatReply, DecodesAStreamedReply)
{
    const ChatReply r = decodeReply(R"({
        "say": "Want to go for a walk?", "source": "llm", "affect_delta": -2,
        "suggested_replies": ["Sure!", "Later"], "message_id": "msg_9", "user_message_id": "msg_8",
        "action": "wag", "action_blocked": null, "say_url": "media/say/9.m4a", "model_tier": "mini",
        "listening": null, "lookup": "pending", "reaction": {"before": "perk_up", "after": "spin"},
        "imperfection": {"kind": "yawn"}, "song": null, "voice": "warm",
        "beat2": {"say2": "Also, it might rain.", "say2_url": "media/say/9b.m4a", "short": 1,
                  "weather_card": {"place": "Oslo", "date": "2024-05-02", "days_ahead": 0, "unit": "C",
                                   "high": 14, "low": 6, "condition": "rain", "night": false, "hours": []}},
        "memory_source": {"id": "mem_1", "text": "t", "quote": "q"},
        "remembered": {"id": "mem_2", "content": "You like rain"},
        "task_proposal": {"id": "tp_1", "text": "Water the plants", "due_at": "2024-05-03T09:00:00Z"},
        "notebook_hint": {"text": "Buy boots"},
        "agent_card": {"task_id": "t1", "companion_id": "c1", "status": "running", "view_revision": 3,
                       "live_digest": "d", "goal": "Remind me", "envelope": {"results": [], "delivery": []},
                       "reminders": []},
        "agent_error": "timeout"
    })");
    EXPECT_EQ(r.affectDelta, -2);
    EXPECT_EQ(r.suggestedReplies, (QStringList{"Sure!", "Later"}));
    EXPECT_EQ(r.messageId, "msg_9");
    EXPECT_EQ(r.userMessageId, "msg_8");
    EXPECT_FALSE(r.listening);
    EXPECT_FALSE(r.song);
    ASSERT_TRUE(r.beat2);
    EXPECT_EQ(r.beat2->say2Url, "media/say/9b.m4a");
    EXPECT_EQ(r.beat2->short_, 1);
    EXPECT_EQ(r.beat2->weatherCard->high, 14);
    EXPECT_EQ(r.taskProposal, (ChatTaskProposal{"tp_1", "Water the plants", "2024-05-03T09:00:00Z"}));
    EXPECT_EQ(r.notebookHint, ChatNotebookHint{"Buy boots"});
    EXPECT_EQ(r.agentCard->taskId, "t1");
    EXPECT_EQ(r.displayText(), "Want to go for a walk?");
    EXPECT_EQ(r.beforeAction(), "perk_up");
    EXPECT_EQ(r.afterAction(), "sleepy_yawn");
}

TEST(ChatReply, DecodingRequiresTheFourCoreFields)
{
    const QByteArray valid = R"({"say": "x", "source": "llm", "affect_delta": 0, "suggested_replies": []})";
    EXPECT_EQ(coding::encodeToBytes(decodeReply(valid), coding::wire),
              R"({"affect_delta":0,"say":"x","source":"llm","suggested_replies":[]})");
    const char* broken[] = {
        R"({"source": "llm", "affect_delta": 0, "suggested_replies": []})",
        R"({"say": "x", "source": "llm", "affect_delta": 0})",
        R"({"say": "x", "source": null, "affect_delta": 0, "suggested_replies": []})",
        R"({"say": "x", "source": "llm", "affect_delta": "1", "suggested_replies": []})",
        R"({"say": "x", "source": "llm", "affect_delta": 1.5, "suggested_replies": []})",
        R"({"say": "x", "source": "llm", "affect_delta": 0, "suggested_replies": [1]})",
        R"({"say": "x", "source": "llm", "affect_delta": 0, "suggested_replies": [],
            "task_proposal": {"id": "p", "text": "t"}})",
        R"({"say": "x", "source": "llm", "affect_delta": 0, "suggested_replies": [], "beat2": {"short": 1}})",
    };
    for (const char* text : broken)
        EXPECT_THROW(decodeReply(QByteArray(text)), DecodingError) << text;
}

TEST(ChatReply, DisplayTextDependsOnTheSource)
{
    const QString locale = NativeCopy::locale();
    const auto text = [&](const char* key) { return NativeCopy::text(QString::fromLatin1(key), locale); };
    struct Case {
        const char* source;
        const char* say;
        QString expected;
    };
    const Case cases[] = {
        {"llm", "lines.chat.cap", QStringLiteral("lines.chat.cap")},
        {"llm", "", QString()},
        {"safety", "lines.chat.cap", text("lines.chat.cap")},
        {"fallback", "lines.safety.crisis", text("lines.safety.crisis")},
        {"safety", "I am here for you.", text("native.unavailable")},
        {"cap", "Prose is ignored", text("lines.chat.cap")},
        {"asleep", "Prose is ignored", text("lines.chat.asleep")},
        {"other", "lines.chat.cap", text("native.unavailable")},
        {"", "Hello", text("native.unavailable")},
        {"LLM", "Hello", text("native.unavailable")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reply(c.source, c.say).displayText(locale), c.expected) << c.source << " " << c.say;
    EXPECT_NE(text("lines.chat.cap"), "lines.chat.cap");
}

TEST(ChatReply, IsCrisisOnlyForTheExactKey)
{
    EXPECT_TRUE(reply("llm", "lines.safety.crisis").isCrisis());
    EXPECT_TRUE(reply("cap", "lines.safety.crisis").isCrisis());
    EXPECT_FALSE(reply("safety", "lines.safety.crisis ").isCrisis());
}

TEST(ChatReply, BodyReactionIsReadFromLanguageModelReplies)
{
    struct Case {
        const char* source;
        const char* reaction;
        std::optional<ChatReaction> expected;
    };
    const Case cases[] = {
        {"llm", R"({"before": "A", "after": "B"})", ChatReaction{QStringLiteral("A"), QStringLiteral("B")}},
        {"safety", R"({"before": "A", "after": "B"})", std::nullopt},
        {"llm", R"("A")", std::nullopt},
        {"llm", R"({})", ChatReaction{}},
        {"llm", R"({"before": 1})", std::nullopt},
        {"llm", R"({"before": null, "after": "B"})", ChatReaction{std::nullopt, QStringLiteral("B")}},
    };
    for (const Case& c : cases) {
        ChatReply r = reply(c.source);
        r.reaction = json(c.reaction);
        EXPECT_EQ(r.bodyReaction(), c.expected) << c.source << " " << c.reaction;
    }
    EXPECT_FALSE(reply("llm").bodyReaction());

    ChatReply r = reply("llm");
    r.reaction = json(R"({"before": "A"})");
    EXPECT_EQ(r.beforeAction(), "A");
    r.source = QStringLiteral("fallback");
    EXPECT_FALSE(r.beforeAction());
}

TEST(ChatReply, FollowUpPrefersYawnThenActionThenBodyReaction)
{
    struct Case {
        const char* name;
        const char* source;
        const char* imperfection; // null: absent
        const char* action;
        const char* actionBlocked;
        bool stationBack;
        std::optional<QString> expected;
    };
    const auto S = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    const Case cases[] = {
        {"yawn wins over an action", "llm", R"({"kind": "yawn"})", "wag", nullptr, false, S("sleepy_yawn")},
        {"yawn wins at the station", "llm", R"({"kind": "yawn"})", "wag", nullptr, true, S("sleepy_yawn")},
        {"other kind at the station", "llm", R"({"kind": "sneeze"})", "wag", nullptr, true, std::nullopt},
        {"other kind goes on", "llm", R"({"kind": "sneeze"})", "wag", nullptr, false, S("wag")},
        {"no imperfection at the station", "llm", nullptr, "wag", nullptr, true, std::nullopt},
        {"kind not a text", "llm", R"({"kind": 1})", "wag", nullptr, true, std::nullopt},
        {"text imperfection is none", "llm", R"("yawn")", "wag", nullptr, false, S("wag")},
        {"blocked action", "llm", nullptr, "wag", "wag", false, S("spin")},
        {"sing_loop", "llm", nullptr, "sing_loop", nullptr, false, std::nullopt},
        {"body reaction after", "llm", nullptr, nullptr, nullptr, false, S("spin")},
        {"not a model reply", "cap", nullptr, nullptr, nullptr, false, std::nullopt},
    };
    for (const Case& c : cases) {
        ChatReply r = reply(c.source);
        r.reaction = json(R"({"before": "perk_up", "after": "spin"})");
        if (c.imperfection)
            r.imperfection = json(c.imperfection);
        if (c.action)
            r.action = QString::fromLatin1(c.action);
        if (c.actionBlocked)
            r.actionBlocked = QString::fromLatin1(c.actionBlocked);
        EXPECT_EQ(r.followUp(c.stationBack), c.expected) << c.name;
        if (!c.stationBack) {
            EXPECT_EQ(r.afterAction(), c.expected) << c.name;
        }
    }
}

TEST(ChatReply, SongAfterOnlyForSingLoop)
{
    ChatReply r = reply("llm");
    r.action = QStringLiteral("sing_loop");
    r.song = json(R"({"title": "Moon"})");
    EXPECT_EQ(r.songAfter(), json(R"({"title": "Moon"})"));
    r.song = JSONValue();
    EXPECT_FALSE(r.songAfter());
    r.song.reset();
    EXPECT_FALSE(r.songAfter());
    r.song = json(R"({"title": "Moon"})");
    r.action = QStringLiteral("wag");
    EXPECT_FALSE(r.songAfter());
}

TEST(ChatReactionCue, ValidOnlyForKnownFeelsAndIntensitiesOneToThree)
{
    struct Case {
        const char* feel;
        qint64 intensity;
        bool valid;
    };
    const Case cases[] = {
        {"happy", 1, true},   {"happy", 2, true},   {"happy", 3, true},  {"affectionate", 3, true},
        {"neutral", 1, true}, {"happy", 0, false},  {"happy", 4, false}, {"happy", -1, false},
        {"Happy", 2, false},  {" happy", 2, false}, {"bored", 2, false}, {"", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((ChatReactionCue{c.feel, c.intensity, {}}.isValid()), c.valid) << c.feel << " " << c.intensity;

    const auto cue = coding::decode<ChatReactionCue>(QByteArray(R"({"feel": "sad", "intensity": 2, "reaction": {}})"));
    EXPECT_EQ(cue.reaction, ChatReaction{});
    EXPECT_THROW(coding::decode<ChatReactionCue>(QByteArray(R"({"feel": "sad", "intensity": 2})")), DecodingError);
    EXPECT_EQ(coding::encodeToBytes(ChatReaction{}), "{}");
}

} // namespace palvine
