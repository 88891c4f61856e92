#include "PalvineModels/Chat/ChatCallStart.h"
#include "PalvineModels/Chat/ChatFeedbackResponse.h"
#include "PalvineModels/Chat/ChatPinResponse.h"
#include "PalvineModels/Chat/ChatRegenerateResponse.h"
#include "PalvineModels/Chat/ChatTopicsResponse.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(ChatActionResponses, DecodeTheServiceAnswers)
{
    const auto regenerated = coding::decode<ChatRegenerateResponse>(
        QByteArray(R"({"message_id": "msg_7", "content": "Shall we take the long way home?",
                       "versions": {"items": [{"content": "Walk?"}, {"content": "Shall we take the long way home?",
                                               "feedback": {"value": "like", "reason": "sweet"}}],
                                    "selected": 1, "settled": false},
                       "memory_source": {"id": "mem_3", "text": "Likes evening walks", "quote": "the river path"}})"),
        coding::wire);
    EXPECT_EQ(regenerated.versions.items.size(), 2);
    EXPECT_EQ(regenerated.memorySource->quote, QStringLiteral("the river path"));
    EXPECT_EQ(regenerated.pinnedMemoryId, std::nullopt);
    EXPECT_EQ(
        coding::decode<ChatRegenerateResponse>(
            QByteArray(
                R"({"message_id": "m", "content": "c", "versions": {"items": [], "selected": 0, "settled": false}})"),
            coding::wire)
            .versions.items.size(),
        0);

    const auto pinned = coding::decode<ChatPinResponse>(
        QByteArray(R"({"memory": {"id": "mem_4", "kind": "fact", "category": "preference", "content": "Likes rain",
                                   "confidence": 0.9, "faded": false, "pinned": true, "source_message_id": "msg_7"}})"),
        coding::wire);
    EXPECT_EQ(pinned.memory.sourceMessageId, QStringLiteral("msg_7"));

    const auto topics = coding::decode<ChatTopicsResponse>(
        QByteArray(R"({"topics": [{"id": "topic_1", "memory_id": "mem_3", "text": "How was the river walk?"}],
                       "message": {"id": "msg_8", "role": "pet", "content": "Tell me about the river!"}})"),
        coding::wire);
    EXPECT_EQ(topics.topics[0].memoryId, QStringLiteral("mem_3"));
    EXPECT_EQ(topics.message->id, QStringLiteral("msg_8"));
    const auto noTopics = coding::decode<ChatTopicsResponse>(QByteArray(R"({"topics": []})"), coding::wire);
    EXPECT_TRUE(noTopics.topics.isEmpty());
    EXPECT_FALSE(noTopics.message.has_value());

    const auto ended = coding::decode<ChatCallEnd>(
        QByteArray(R"({"messages": [{"id": "msg_9", "role": "pet", "content": "", "source": "call_system",
                                     "call": {"id": "call_3", "duration": 75}}]})"),
        coding::wire);
    EXPECT_EQ(ended.messages[0].call->duration, 75.0);

    EXPECT_FALSE(coding::decode<ChatFeedbackResponse>(QByteArray("{}"), coding::wire).feedback.has_value());
}

TEST(ChatActionResponses, RefuseAnswersWithAFaultyPart)
{
    const char* regenerate[] = {
        R"({"message_id": "m", "content": "c"})",
        R"({"message_id": "m", "content": "c", "versions": {"items": [{"feedback": null}], "selected": 0, "settled": false}})",
        R"({"message_id": "m", "content": "c", "versions": {"items": [], "selected": 0, "settled": false},
            "memory_source": {"id": "x", "text": "t"}})",
    };
    for (const char* json : regenerate)
        EXPECT_THROW(coding::decode<ChatRegenerateResponse>(QByteArray(json), coding::wire), DecodingError) << json;
    EXPECT_THROW(coding::decode<ChatTopicsResponse>(QByteArray(R"({"message": null})"), coding::wire), DecodingError);
    EXPECT_THROW(
        coding::decode<ChatTopicsResponse>(QByteArray(R"({"topics": [{"id": "t", "text": "x"}]})"), coding::wire),
        DecodingError);
    EXPECT_THROW(coding::decode<ChatFeedbackResponse>(QByteArray(R"({"feedback": {"reason": "fun"}})"), coding::wire),
                 DecodingError);
}

TEST(ChatCallStart, EncodesWithoutAnAbsentMode)
{
    const auto start = coding::decode<ChatCallStart>(
        QByteArray(R"({"call_id": "call_3", "started_at": "2024-05-02T20:01:00Z"})"), coding::wire);
    EXPECT_EQ(start.mode, std::nullopt);
    EXPECT_EQ(coding::encodeToBytes(start, coding::wire),
              QByteArray(R"({"call_id":"call_3","started_at":"2024-05-02T20:01:00Z"})"));
    const ChatCallStart made{QStringLiteral("call_4"), QStringLiteral("2024-05-02T21:00:00Z"), QStringLiteral("voice")};
    EXPECT_EQ(coding::encode(made, coding::wire)["mode"].string(), QStringLiteral("voice"));
}

} // namespace palvine
