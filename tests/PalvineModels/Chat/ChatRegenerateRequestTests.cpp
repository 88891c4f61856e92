#include "PalvineModels/Chat/ChatCallStartRequest.h"
#include "PalvineModels/Chat/ChatFeedbackRequest.h"
#include "PalvineModels/Chat/ChatMemoryRevisionRequest.h"
#include "PalvineModels/Chat/ChatRegenerateRequest.h"
#include "PalvineModels/Chat/ChatReplyLengthRequest.h"
#include "PalvineModels/Chat/ChatTopicsRequest.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

template <typename T> QByteArray body(const T& request)
{
    return coding::encodeToBytes(request, coding::wire);
}

} // namespace

TEST(ChatActionRequests, EncodeTheirBodies)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {body(ChatRegenerateRequest{QStringLiteral("msg_7"), std::nullopt}), R"({"message_id":"msg_7"})"},
        {body(ChatRegenerateRequest{QStringLiteral("msg_7"), 0}), R"({"message_id":"msg_7","version":0})"},
        {body(ChatPinRequest{QStringLiteral("msg_7")}), R"({"message_id":"msg_7"})"},
        {body(ChatMemoryRevisionRequest{QStringLiteral("Loves jazz"), ChatMemorySubject::user, 3, true}),
         R"({"confirm":true,"content":"Loves jazz","revision":3,"subject":"user"})"},
        {body(ChatMemoryKeepRequest{}), R"({"keep":true})"},
        {body(ChatReplyLengthRequest::make(ChatReplyLength::short_)), R"({"settings":{"reply_length":"short"}})"},
        {body(ChatTopicsRequest{ChatTopicAction::pick, QStringLiteral("topic_2")}),
         R"({"action":"pick","topic_id":"topic_2"})"},
        {body(ChatCallStartRequest::make()), R"({"action":"start"})"},
        {body(ChatCallStartRequest::make(QStringLiteral("voice"))), R"({"action":"start","mode":"voice"})"},
        {body(ChatCallEndRequest::make(QStringLiteral("call_3"))), R"({"action":"end","call_id":"call_3"})"},
        {body(ChatFeedbackRequest::make(QStringLiteral("msg_7"), std::nullopt)),
         R"({"message_id":"msg_7","value":null})"},
        {body(ChatFeedbackRequest::make(QStringLiteral("msg_7"),
                                        ChatFeedbackMark{QStringLiteral("like"), std::nullopt})),
         R"({"message_id":"msg_7","value":"like"})"},
        {body(ChatFeedbackRequest::make(QStringLiteral("msg_7"),
                                        ChatFeedbackMark{QStringLiteral("dislike"), QStringLiteral("too_long")})),
         R"({"message_id":"msg_7","reason":"too_long","value":"dislike"})"},
    };
    for (const auto& [encoded, expected] : cases)
        EXPECT_EQ(encoded, expected);
}

TEST(ChatActionRequests, DecodeOnlyKnownWireStrings)
{
    EXPECT_THROW(coding::decode<ChatTopicsRequest>(QByteArray(R"({"action": "close"})"), coding::wire), DecodingError);
    EXPECT_THROW(coding::decode<ChatTopicsRequest>(QByteArray(R"({"action": "Open"})"), coding::wire), DecodingError);
    EXPECT_EQ(coding::decode<ChatTopicsRequest>(QByteArray(R"({"action": "open"})"), coding::wire).topicId,
              std::nullopt);
    EXPECT_THROW(
        coding::decode<ChatMemoryRevisionRequest>(
            QByteArray(R"({"content": "c", "subject": "family", "revision": 1, "confirm": false})"), coding::wire),
        DecodingError);
    EXPECT_THROW(
        coding::decode<ChatReplyLengthRequest>(QByteArray(R"({"settings": {"reply_length": "long"}})"), coding::wire),
        DecodingError);
    EXPECT_EQ(
        coding::decode<ChatReplyLengthRequest>(QByteArray(R"({"settings": {"reply_length": "normal"}})"), coding::wire)
            .settings.replyLength,
        ChatReplyLength::normal);
    EXPECT_EQ(
        coding::decode<ChatFeedbackRequest>(QByteArray(R"({"message_id": "m", "value": null})"), coding::wire).value,
        std::nullopt);
    EXPECT_EQ(coding::fromWireString<ChatMemorySubject>(QStringLiteral("shared")), ChatMemorySubject::shared);
    EXPECT_EQ(coding::fromWireString<ChatTopicAction>(QStringLiteral("Dismiss")), std::nullopt);
}

} // namespace palvine
