#include "PalvineModels/Bedtime/NativeBedtimeRequest.h"
#include "PalvineModels/Bedtime/NativeBedtimeStory.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(NativeBedtimeRequest, EncodesTheTextOnlyWhenGiven)
{
    const NativeBedtimeRequest custom{NativeBedtimeTopic::custom, std::nullopt, QStringLiteral("Europe/Paris"),
                                      QStringLiteral("fr"), QStringLiteral("0b7f6c1e-2d4a-4e8b-9c3f-5a6d7e8f9012")};
    const JSONValue wire = coding::encode(custom, coding::wire);
    EXPECT_EQ(wire["topic"].string(), QStringLiteral("custom"));
    EXPECT_EQ(wire["idempotency_key"].string(), custom.idempotencyKey);
    EXPECT_FALSE(wire.object().contains(QStringLiteral("text")));
    EXPECT_EQ(coding::decode<NativeBedtimeRequest>(wire, coding::wire), custom);

    NativeBedtimeRequest today = custom;
    today.topic = NativeBedtimeTopic::today;
    today.text = QStringLiteral("the lighthouse");
    EXPECT_EQ(coding::encode(today, coding::wire)["text"].string(), QStringLiteral("the lighthouse"));
}

TEST(NativeBedtimeRequest, TopicsAreExactWireStrings)
{
    EXPECT_EQ(allNativeBedtimeTopics.size(), 4u);
    const char* refused[] = {"Today", "TRIP", "adventure", ""};
    for (const char* topic : refused) {
        const QByteArray json =
            QByteArray(R"({"topic": ")") + topic + R"(", "tz": "UTC", "locale": "en", "idempotency_key": "k"})";
        EXPECT_THROW(coding::decode<NativeBedtimeRequest>(json, coding::wire), DecodingError) << topic;
        EXPECT_EQ(coding::fromWireString<NativeBedtimeTopic>(QString::fromLatin1(topic)), std::nullopt) << topic;
    }
    EXPECT_EQ(coding::fromWireString<NativeBedtimeTopic>(QStringLiteral("random")), NativeBedtimeTopic::random);
}

TEST(NativeBedtimeStory, AnySubsetDecodesButWrongTypesFail)
{
    const auto story = coding::decode<NativeBedtimeStory>(
        QByteArray(R"({"story_id": "st_5", "title": "The Sleepy Lighthouse", "text": "Once, by the sea...",
                       "audio_url": "https://cdn.palvine.app/bedtime/st_5.m4a", "duration_sec": 187.5})"),
        coding::wire);
    EXPECT_EQ(story.audioUrl, QStringLiteral("https://cdn.palvine.app/bedtime/st_5.m4a"));
    EXPECT_EQ(story.durationSec, 187.5);
    EXPECT_EQ(coding::decode<NativeBedtimeStory>(QByteArray(R"({"duration_sec": 300})"), coding::wire).durationSec,
              300.0);
    EXPECT_EQ(coding::decode<NativeBedtimeStory>(QByteArray("{}"), coding::wire), NativeBedtimeStory{});
    EXPECT_THROW(coding::decode<NativeBedtimeStory>(QByteArray(R"({"title": 3})"), coding::wire), DecodingError);
    EXPECT_THROW(coding::decode<NativeBedtimeStory>(QByteArray(R"({"duration_sec": "300"})"), coding::wire),
                 DecodingError);

    NativeBedtimeStory zero;
    zero.durationSec = 0;
    EXPECT_NE(zero, NativeBedtimeStory{});
    EXPECT_EQ(coding::encode(NativeBedtimeStory{}, coding::wire), JSONValue(JSONValue::Object{}));
}

} // namespace palvine
