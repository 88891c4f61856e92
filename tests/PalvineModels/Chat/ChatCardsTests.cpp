#include "PalvineModels/Chat/ChatBeat2.h"
#include "PalvineModels/Chat/ChatLinkCard.h"
#include "PalvineModels/Chat/ChatWeatherCard.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(ChatLinkCard, SafeURLOnlyForPlainHttpsAddresses)
{
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.com/article?id=1", true},
        {"HTTPS://example.com/a", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@example.com", false},
        {"https://user:secret@example.com", false},
        {"https://@example.com", false},
        {"example.com/article", false},
        {"", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        const ChatLinkCard card{"T", "example.com", QString::fromLatin1(c.url), {}};
        EXPECT_EQ(card.safeURL().has_value(), c.safe) << c.url;
    }
    EXPECT_EQ(ChatLinkCard({"T", "d", "https://example.com/a", {}}).safeURL()->toString(), "https://example.com/a");
}

TEST(ChatLinkCard, PointsAreRequiredButMayBeEmpty)
{
    EXPECT_THROW(coding::decode<ChatLinkCard>(QByteArray(R"({"title": "T", "domain": "d", "url": "u"})"), coding::wire),
                 DecodingError);
    EXPECT_TRUE(coding::decode<ChatLinkCard>(QByteArray(R"({"title": "T", "domain": "d", "url": "u", "points": []})"),
                                             coding::wire)
                    .points.isEmpty());
}

TEST(ChatWeatherCard, OptionalFieldsStayOutWhenAbsent)
{
    const QByteArray wire = R"({"condition":"clear","date":"2024-05-02","days_ahead":1,"high":21,)"
                            R"("hours":[{"condition":"clear","hour":9,"night":false,"temp":15}],"low":9,"night":false,)"
                            R"("place":"Lisbon","unit":"C"})";
    const auto card = coding::decode<ChatWeatherCard>(wire, coding::wire);
    EXPECT_FALSE(card.now || card.precip || card.forecast);
    EXPECT_EQ(card.hours.at(0).temp, 15);
    EXPECT_EQ(coding::encodeToBytes(card, coding::wire), wire);
    EXPECT_THROW(
        coding::decode<ChatWeatherCard>(QByteArray(wire).replace("\"high\":21", "\"high\":21.5"), coding::wire),
        DecodingError);
}

TEST(WeatherForecast, EveryFieldIsOptional)
{
    const auto empty = coding::decode<WeatherForecast>(QByteArray("{}"), coding::wire);
    EXPECT_EQ(coding::encodeToBytes(empty, coding::wire), "{}");

    const auto full = coding::decode<WeatherForecast>(QByteArray(R"({"feels_like": 12.5, "wind": 18,
        "hours": [{"time": "2024-05-02T09:00:00Z", "temp": 11.2, "condition": "rain", "night": false, "precip_chance": 80}],
        "days": [{"date": "2024-05-03", "condition": "clear", "high": 19.5, "low": 8}],
        "outfit": {"tier": "light_jacket", "umbrella": true}, "line": "Bring a jacket."})"),
                                                      coding::wire);
    EXPECT_EQ(full.feelsLike, 12.5);
    EXPECT_EQ(full.hours->at(0).id(), "2024-05-02T09:00:00Z");
    EXPECT_EQ(full.hours->at(0).precipChance, 80);
    EXPECT_EQ(full.days->at(0).id(), "2024-05-03");
    EXPECT_FALSE(full.days->at(0).precipChance);
    EXPECT_EQ(full.outfit, (WeatherForecast::Outfit{"light_jacket", true, std::nullopt}));
}

TEST(WeatherForecast, OutfitsCompareAbsentOnlyWithAbsent)
{
    using Outfit = WeatherForecast::Outfit;
    EXPECT_EQ((Outfit{"tee", true, std::nullopt}), (Outfit{"tee", true, std::nullopt}));
    EXPECT_NE((Outfit{"tee", true, std::nullopt}), (Outfit{"tee", true, false}));
}

TEST(ChatBeat2, KeepsItsKeysWithAndWithoutConversion)
{
    ChatBeat2 beat;
    beat.say2 = QStringLiteral("Also");
    beat.say2Url = QStringLiteral("media/b.m4a");
    beat.short_ = 2;
    EXPECT_EQ(coding::encodeToBytes(beat, coding::wire), R"({"say2":"Also","say2_url":"media/b.m4a","short":2})");
    EXPECT_EQ(coding::encodeToBytes(beat), R"({"say2":"Also","say2Url":"media/b.m4a","short":2})");
    EXPECT_EQ(coding::decode<ChatBeat2>(QByteArray(R"({"say2": "x", "say2_url": "u"})"), coding::wire).say2Url, "u");
    EXPECT_THROW(coding::decode<ChatBeat2>(QByteArray(R"({"say2": "x", "short": "1"})"), coding::wire), DecodingError);
}

} // namespace palvine
