#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Core/PalvineError.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

QList<ChatEvent> events(const char* line)
{
    return ChatEvent::fromStreamObject(JSONValue::decode(QByteArray(line)));
}

QList<ChatEvent::Case> kinds(const QList<ChatEvent>& list)
{
    QList<ChatEvent::Case> result;
    for (const auto& event : list)
        result.append(event.kind());
    return result;
}

std::optional<PalvineError::Kind> failure(const char* line)
{
    try {
        events(line);
    } catch (const PalvineError& error) {
        return error.kind();
    }
    return std::nullopt;
}

const char* const replyJSON = R"({"say": "Hi there", "source": "llm", "affect_delta": 1, "suggested_replies": [],
                                  "message_id": "msg_2"})";

} // namespace

TEST(ChatEvent, EachTypeGivesItsEvents)
{
    using C = ChatEvent::Case;
    EXPECT_EQ(kinds(events(R"({"type": "say_open"})")), (QList<C>{C::opened, C::speechAdmitted}));
    EXPECT_EQ(kinds(events(R"({"type": "audio_abort"})")), QList<C>{C::audioAbort});
    EXPECT_EQ(kinds(events(R"({"type": "audio_end"})")), QList<C>{C::audioEnd});

    EXPECT_EQ(*events(R"({"type": "say_delta", "text": "Hel"})").at(0).text(), "Hel");
    EXPECT_EQ(*events(R"({"type": "say_delta"})").at(0).text(), "");

    EXPECT_EQ(*events(R"({"type": "audio", "pcm": "AAD/fw=="})").at(0).samples(), QByteArray::fromHex("0000ff7f"));
    EXPECT_TRUE(events(R"({"type": "audio", "pcm": ""})").at(0).samples()->isEmpty());

    const QByteArray replyLine = QByteArray(R"({"type": "reply", "reply": )") + replyJSON + "}";
    const auto replied = ChatEvent::fromStreamObject(JSONValue::decode(replyLine));
    EXPECT_EQ(replied.at(0).kind(), C::reply);
    EXPECT_EQ(replied.at(0).chatReply()->messageId, "msg_2");
    const QByteArray completeLine = QByteArray(R"({"type": "complete", "reply": )") + replyJSON + "}";
    const auto completed = ChatEvent::fromStreamObject(JSONValue::decode(completeLine));
    EXPECT_EQ(completed.at(0).kind(), C::complete);
    EXPECT_EQ(completed.at(0).chatReply()->say, "Hi there");
    EXPECT_EQ(completed.at(0).card(), nullptr);

    const auto beat = events(R"({"type": "beat2", "beat2": {"say2": "One more thing", "link_card": {"title": "T",
                                 "domain": "example.com", "url": "https://example.com", "points": []}}})");
    EXPECT_EQ(beat.at(0).beat()->linkCard->title, "T");

    const auto card = events(R"({"type": "agent_card", "card": {"task_id": "t1", "companion_id": "c1",
        "status": "waiting_you", "view_revision": 2, "live_digest": "d", "goal": "Book a table",
        "envelope": {"results": [], "delivery": []}, "reminders": []}})");
    EXPECT_EQ(card.at(0).card()->status, AgentTaskStatus::waitingYou);
}

TEST(ChatEvent, ReactionsAreKeptOnlyWhenValid)
{
    const auto valid = events(R"({"type": "reaction", "feel": "happy", "intensity": 2,
                                  "reaction": {"before": "perk_up", "after": null}})");
    ASSERT_EQ(valid.size(), 1);
    EXPECT_EQ(valid.at(0).cue()->reaction.before, "perk_up");
    EXPECT_TRUE(events(R"({"type": "reaction", "feel": "happy", "intensity": 4, "reaction": {}})").isEmpty());
    EXPECT_TRUE(events(R"({"type": "reaction", "feel": "grumpy", "intensity": 1, "reaction": {}})").isEmpty());
    EXPECT_TRUE(events(R"({"type": "reaction", "feel": "happy", "intensity": 1})").isEmpty());
}

TEST(ChatEvent, UnknownTypesAreIgnoredAndBadObjectsFail)
{
    EXPECT_TRUE(events(R"({"type": "Say_open"})").isEmpty());
    EXPECT_TRUE(events(R"({"type": "heartbeat", "text": "x"})").isEmpty());

    using K = PalvineError::Kind;
    EXPECT_EQ(failure(R"({"type": "error", "message": "boom"})"), K::invalidResponse);
    EXPECT_EQ(failure(R"({"type": "complete"})"), K::invalidResponse);
    EXPECT_EQ(failure(R"({"type": "reply", "reply": null})"), K::invalidResponse);
    EXPECT_EQ(failure(R"({"type": "beat2"})"), K::invalidResponse);
    EXPECT_EQ(failure(R"({"type": "agent_card"})"), K::invalidResponse);
    for (const char* pcm : {"AAD/fw", "AAD/fw==\n", "AA D/fw==", "AAD_fw==", "A===", "AA=A"}) {
        const QByteArray line =
            QByteArray(R"({"type": "audio", "pcm": ")") + QByteArray(pcm).replace("\n", "\\n") + "\"}";
        EXPECT_THROW(ChatEvent::fromStreamObject(JSONValue::decode(line)), PalvineError) << pcm;
    }
    EXPECT_EQ(failure(R"({"type": "audio"})"), K::invalidPCM);

    EXPECT_THROW(events(R"({"text": "no type"})"), DecodingError);
    EXPECT_THROW(events(R"(["say_open"])"), DecodingError);
    EXPECT_THROW(events(R"({"type": "say_delta", "reply": {"say": 1}})"), DecodingError);
    EXPECT_THROW(events(R"({"type": "reaction", "feel": "happy", "intensity": 1, "reaction": {}, "text": 5})"),
                 DecodingError);
}

TEST(ChatEvent, CopiesOwnTheirPayload)
{
    ChatEvent original = ChatEvent::delta(QStringLiteral("a"));
    ChatEvent copy = original;
    original = ChatEvent::audioEnd();
    EXPECT_EQ(*copy.text(), "a");
    EXPECT_EQ(original.text(), nullptr);
}

} // namespace palvine
