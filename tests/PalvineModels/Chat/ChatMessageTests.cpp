#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace palvine {

namespace {

ChatMessage decodeMessage(const char* json)
{
    return coding::decode<ChatMessage>(QByteArray(json), coding::wire);
}

ChatMessage message(const QString& role, const QString& content, std::optional<QString> say2 = std::nullopt)
{
    ChatMessage m;
    m.id = QStringLiteral("m-1");
    m.role = role;
    m.content = content;
    m.say2 = std::move(say2);
    return m;
}

} // namespace

TEST(ChatMessage, DecodesAServiceMessageWithEveryNestedRecord)
{
    const ChatMessage m = decodeMessage(R"({
        "id": "msg_81", "role": "pet", "content": "Morning! Did you sleep well?", "action": "wave",
        "created_at": "2024-05-02T08:15:00.123Z", "say2": "See you", "source": "llm", "crisis": false,
        "feel": "happy", "feel_intensity": 2, "reaction": {"before": "perk_up"},
        "pinned_memory_id": "mem_4", "attachment": {"kind": "photo", "id": "a1"},
        "versions": {"items": [{"content": "Hi"}, {"content": "Hello", "feedback": {"value": "like", "reason": "fun"}}],
                     "selected": 1, "settled": false},
        "memory_source": {"id": "mem_4", "text": "You love hiking", "quote": "I hiked all weekend"},
        "call": {"id": "call_1", "duration": 75.5},
        "link_card": {"title": "Trails", "domain": "example.com", "url": "https://example.com/t", "points": ["a"]},
        "weather_card": {"place": "Oslo", "date": "2024-05-02", "days_ahead": 0, "unit": "C", "high": 14, "low": 6,
                         "condition": "rain", "night": false, "hours": []},
        "relationship_proposal": null, "feedback": {"value": "dislike", "reason": "too_long"}, "unknown": [1]
    })");
    EXPECT_EQ(m.id, "msg_81");
    EXPECT_EQ(m.createdAt, "2024-05-02T08:15:00.123Z");
    EXPECT_EQ(m.feelIntensity, 2);
    EXPECT_EQ(m.pinnedMemoryId, "mem_4");
    ASSERT_TRUE(m.versions);
    EXPECT_EQ(m.versions->selected, 1);
    EXPECT_EQ(m.versions->items.at(1).feedback, (ChatFeedbackMark{"like", QStringLiteral("fun")}));
    EXPECT_EQ(m.memorySource->quote, "I hiked all weekend");
    EXPECT_EQ(m.call->duration, 75.5);
    EXPECT_EQ(m.linkCard->domain, "example.com");
    EXPECT_EQ(m.weatherCard->place, "Oslo");
    EXPECT_FALSE(m.relationshipProposal);
    EXPECT_EQ(m.feedback->reason, "too_long");
    EXPECT_TRUE(m.isRateable());
}

TEST(ChatMessage, DecodingFailsOnlyForMissingOrMistypedValues)
{
    EXPECT_THROW(decodeMessage(R"({"id": "1", "content": "x"})"), DecodingError);
    EXPECT_THROW(decodeMessage(R"({"id": "1", "role": "pet", "content": "x", "crisis": "yes"})"), DecodingError);
    EXPECT_THROW(decodeMessage(R"({"id": "1", "role": "pet", "content": "x", "feel_intensity": 1.5})"), DecodingError);
    EXPECT_THROW(decodeMessage(R"({"id": "1", "role": "pet", "content": "x", "versions": {"items": [{}], "selected": 0,
                                   "settled": true}})"),
                 DecodingError);
    EXPECT_FALSE(decodeMessage(R"({"id": "1", "role": "pet", "content": "x", "source": null})").source);
}

TEST(ChatMessage, EncodingWritesOnlyPresentFields)
{
    EXPECT_EQ(coding::encodeToBytes(message("user", "hi"), coding::wire),
              R"({"content":"hi","id":"m-1","role":"user"})");
    ChatMessage m = message("pet", "");
    m.say2 = QString();
    m.feelIntensity = 3;
    EXPECT_EQ(coding::encodeToBytes(m, coding::wire),
              R"({"content":"","feel_intensity":3,"id":"m-1","role":"pet","say2":""})");
}

TEST(ChatMessage, DisplayContentResolvesOnlyTheCompanionsKeys)
{
    const QString asleep = NativeCopy::text(QStringLiteral("lines.chat.asleep"), NativeCopy::locale());
    ASSERT_FALSE(asleep.isEmpty());
    struct Case {
        const char* role;
        const char* content;
        std::optional<QString> say2;
        QString expected;
    };
    const Case cases[] = {
        {"pet", "Let's walk.", QStringLiteral("See you"), QStringLiteral("Let's walk.\n\nSee you")},
        {"pet", "", QStringLiteral("See you"), QStringLiteral("See you")},
        {"pet", "Let's walk.", QString(), QStringLiteral("Let's walk.")},
        {"pet", " ", QStringLiteral("x"), QStringLiteral(" \n\nx")}, // white space is content
        {"user", "lines.chat.asleep", std::nullopt, QStringLiteral("lines.chat.asleep")},
        {"pet", "lines.chat.asleep", std::nullopt, asleep},
        {"pet", "lines.chat.not_a_known_line", std::nullopt, QString()},
        {"pet", "native.chat.other", QStringLiteral("lines.chat.asleep"), QStringLiteral("lines.chat.asleep")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message(c.role, c.content, c.say2).displayContent(), c.expected) << c.role << " " << c.content;
}

TEST(ChatMessage, IsShownWhenAnyContentRemains)
{
    const ChatMessage hidden = message("pet", "native.chat.other");
    EXPECT_FALSE(hidden.isShown());

    ChatMessage call = message("pet", "");
    call.source = QStringLiteral("call_system");
    EXPECT_FALSE(call.isShown());
    call.call = ChatCallReceipt{"c1", 30};
    EXPECT_TRUE(call.isShown());

    ChatMessage attachment = hidden;
    attachment.attachment = JSONValue();
    EXPECT_FALSE(attachment.isShown());
    attachment.attachment = JSONValue(JSONValue::Object{});
    EXPECT_TRUE(attachment.isShown());

    ChatMessage proposal = hidden;
    proposal.relationshipProposal = JSONValue();
    EXPECT_FALSE(proposal.isShown());
    proposal.relationshipProposal = JSONValue(QStringLiteral("friends"));
    EXPECT_TRUE(proposal.isShown());

    ChatMessage weather = hidden;
    weather.weatherCard = ChatWeatherCard{};
    EXPECT_TRUE(weather.isShown());
    ChatMessage link = hidden;
    link.linkCard = ChatLinkCard{};
    EXPECT_TRUE(link.isShown());
}

TEST(ChatMessage, RatingAndReportingFollowRoleSourceAndIdentifier)
{
    struct Case {
        const char* id;
        const char* role;
        std::optional<QString> source;
        bool rateable;
        bool reportable;
    };
    const Case cases[] = {
        {"msg_1", "pet", QStringLiteral("llm"), true, true},
        {"local-1234", "pet", QStringLiteral("llm"), false, false},
        {"msg_1", "pet", std::nullopt, false, true},
        {"msg_1", "pet", QStringLiteral("fallback"), false, true},
        {"msg_1", "pet", QStringLiteral("LLM"), false, true},
        {"msg_1", "user", QStringLiteral("llm"), false, false},
        {"msg_1", "Pet", QStringLiteral("llm"), false, false},
    };
    for (const Case& c : cases) {
        ChatMessage m = message(c.role, "hi");
        m.id = c.id;
        m.source = c.source;
        EXPECT_EQ(m.isRateable(), c.rateable) << c.id << " " << c.role;
        EXPECT_EQ(m.isReportable(), c.reportable) << c.id << " " << c.role;
    }
}

TEST(ChatMessage, LocalIdentifiersCarryAnUpperCaseUUID)
{
    const QString first = ChatMessage::newLocalID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\Alocal-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\z"))
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    EXPECT_NE(first, ChatMessage::newLocalID());
}

TEST(CompanionMemory, DecodesRequiredFieldsStrictly)
{
    const auto memory = coding::decode<CompanionMemory>(QByteArray(R"({
        "id": "mem_1", "kind": "fact", "category": "person", "content": "Your sister is Ana.", "confidence": 0.8,
        "faded": false, "pinned": null, "source_message_id": "msg_3", "created_at": "2024-05-01T10:00:00Z",
        "evidence": {"speaker": "user"}})"),
                                                        coding::wire);
    EXPECT_FALSE(memory.pinned);
    EXPECT_EQ(memory.sourceMessageId, "msg_3");
    EXPECT_EQ(memory.evidence->operator[]("speaker").string(), "user");

    const char* withoutFaded = R"({"id": "m", "kind": "k", "category": "c", "content": "x", "confidence": 1})";
    const char* withoutConfidence = R"({"id": "m", "kind": "k", "category": "c", "content": "x", "faded": true})";
    EXPECT_THROW(coding::decode<CompanionMemory>(QByteArray(withoutFaded), coding::wire), DecodingError);
    EXPECT_THROW(coding::decode<CompanionMemory>(QByteArray(withoutConfidence), coding::wire), DecodingError);
}

TEST(ChatFeedbackMark, ReasonIsKeptOnlyWhenItFitsTheRating)
{
    struct Case {
        const char* value;
        std::optional<QString> reason;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"like", QStringLiteral("fun"), QStringLiteral("fun")},
        {"like", QStringLiteral("boring"), std::nullopt},
        {"dislike", QStringLiteral("fun"), std::nullopt},
        {"dislike", QStringLiteral("off_topic"), QStringLiteral("off_topic")},
        {"Like", QStringLiteral("fun"), std::nullopt},
        {"like", std::nullopt, std::nullopt},
        {"dislike", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatFeedbackMark::feedbackReasonFor(c.value, c.reason), c.expected) << c.value;
}

TEST(ChatFeedbackMark, SmallRecordsCodeAndCompareFieldByField)
{
    EXPECT_EQ(coding::encodeToBytes(ChatFeedbackMark{"like", std::nullopt}, coding::wire), R"({"value":"like"})");

    const auto versions = coding::decode<ReplyVersions>(
        QByteArray(R"({"items": [{"content": "a"}, {"content": "b"}], "selected": 5, "settled": false})"),
        coding::wire);
    EXPECT_EQ(versions.selected, 5);
    EXPECT_EQ(
        coding::decode<ReplyVersions>(QByteArray(R"({"items": [], "selected": 0, "settled": false})")).items.size(), 0);

    ReplyVersions other = versions;
    other.items[1].feedback = ChatFeedbackMark{"dislike", QStringLiteral("repeat")};
    ReplyVersions otherReason = other;
    otherReason.items[1].feedback->reason = QStringLiteral("too_long");
    EXPECT_NE(other, otherReason);

    EXPECT_THROW(coding::decode<ChatCallReceipt>(QByteArray(R"({"id": "c", "duration": "75"})")), DecodingError);
    EXPECT_THROW(coding::decode<MemorySource>(QByteArray(R"({"id": "m", "text": "t"})")), DecodingError);
    const ChatCallReceipt nanCall{"c", std::nan("")};
    EXPECT_FALSE(nanCall == nanCall);
}

} // namespace palvine
