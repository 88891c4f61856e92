#include "PalvineModels/Meeting/NativeFirstMeeting.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Meeting/NativeMeetingDay.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ChatMessage message(const char* id)
{
    ChatMessage m;
    m.id = QString::fromLatin1(id);
    m.role = "user";
    m.content = "hello";
    return m;
}

QStringList ids(const QList<ChatMessage>& messages)
{
    QStringList result;
    for (const ChatMessage& m : messages)
        result.append(m.id);
    return result;
}

} // namespace

TEST(NativeFirstMeeting, DecodesTheEngineAnswerAsWritten)
{
    const auto meeting = coding::decode<NativeFirstMeeting>(QByteArray(R"({"active": true, "line": "Hi!",
        "state": {"step": 2}, "greetingPresented": true, "complete": false, "presses": 3,
        "entryAt": "2024-05-01T08:00:00Z", "touchZones": {"head": 2, "back_left": 1},
        "invitation": {"zone": "head", "kind": "gold"}, "heldRares": 1, "clip": {"kind": "wave", "priority": 1}})"));
    EXPECT_EQ(meeting.touchZones.value("back_left"), 1);
    EXPECT_EQ(meeting.invitation->kind, "gold");
    EXPECT_EQ(meeting.clip->kind, "wave");
    EXPECT_EQ((*meeting.state)["step"].number(), 2);

    const auto bare = coding::decode<NativeFirstMeeting>(
        QByteArray(R"({"active": false, "complete": true, "presses": 0, "entryAt": "t", "touchZones": {}})"));
    EXPECT_FALSE(bare.greetingPresented || bare.line || bare.state || bare.invitation || bare.heldRares || bare.clip);
    EXPECT_TRUE(bare.touchZones.isEmpty());

    for (const char* json :
         {R"({"active": false, "complete": true, "presses": 0, "touchZones": {}})",
          R"({"active": false, "complete": true, "presses": 0, "entryAt": "t"})",
          R"({"active": false, "complete": true, "presses": 0, "entryAt": "t", "touchZones": {"a": 2.5}})",
          R"({"active": false, "complete": true, "presses": 0, "entryAt": "t", "touchZones": {},
                                 "invitation": {"zone": "head"}})"})
        EXPECT_THROW(coding::decode<NativeFirstMeeting>(QByteArray(json)), DecodingError) << json;
}

TEST(NativeMeetingDay, BothListsAreRequired)
{
    const auto day = coding::decode<NativeMeetingDay>(
        QByteArray(
            R"({"discovered": ["purr"], "envelopes": [{"id": "r1", "opened": false}, {"id": "r2", "kind": "gold", "opened": true}]})"),
        coding::wire);
    EXPECT_FALSE(day.envelopes.at(0).kind);
    EXPECT_EQ(day.envelopes.at(1).kind, "gold");
    EXPECT_TRUE(coding::decode<NativeMeetingDay>(QByteArray(R"({"discovered": [], "envelopes": []})"), coding::wire)
                    .envelopes.isEmpty());
    EXPECT_THROW(coding::decode<NativeMeetingDay>(QByteArray(R"({"discovered": []})"), coding::wire), DecodingError);
    EXPECT_THROW(
        coding::decode<NativeMeetingDay>(QByteArray(R"({"discovered": [], "envelopes": [{"id": "r"}]})"), coding::wire),
        DecodingError);
}

TEST(NativeGreeting, MergingPlacesTheGreetingOnce)
{
    const auto greeting = coding::decode<NativeGreeting>(
        QByteArray(R"({"say": "Good morning!", "receipt": "rc", "message_id": "g1"})"), coding::wire);
    const QList<ChatMessage> list{message("a"), message("b")};

    const auto first = greeting.merging(list, true);
    EXPECT_EQ(ids(first), (QStringList{"g1", "a", "b"}));
    EXPECT_EQ(first.at(0).source, "first_greeting");
    EXPECT_EQ(first.at(0).role, "pet");
    EXPECT_EQ(first.at(0).content, "Good morning!");
    EXPECT_FALSE(first.at(0).action || first.at(0).createdAt || first.at(0).crisis || first.at(0).feel);

    const auto later = greeting.merging(list, false);
    EXPECT_EQ(ids(later), (QStringList{"a", "b", "g1"}));
    EXPECT_EQ(later.at(2).source, "greeting");
    EXPECT_EQ(ids(greeting.merging(later, true)), ids(later));
    EXPECT_EQ(ids(greeting.merging({message("G1")}, false)), (QStringList{"G1", "g1"}));
    for (const bool isFirst : {true, false})
        EXPECT_EQ(greeting.merging({}, isFirst).size(), 1);

    const NativeGreeting silent{QString(), QStringLiteral("rc"), QStringLiteral("g2")};
    const NativeGreeting anonymous{QStringLiteral("Hi"), std::nullopt, std::nullopt};
    for (const NativeGreeting& g : {silent, anonymous}) {
        EXPECT_EQ(ids(g.merging(list, true)), ids(list));
        EXPECT_TRUE(g.merging({}, false).isEmpty());
    }
    EXPECT_EQ(coding::encodeToBytes(anonymous, coding::wire), QByteArray(R"({"say":"Hi"})"));
}

} // namespace palvine
