#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Weather/WeatherPresentation.h"
#include "PalvineModels/Weather/WeatherScene.h"
#include "PalvineModels/Weather/WeatherUnits.h"

#include <gtest/gtest.h>
#include <limits>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromUtf8(key), NativeCopy::locale());
}

} // namespace

TEST(WeatherScene, ConditionWordsPickScenesAndSymbols)
{
    const std::pair<QString, WeatherScene> words[] = {
        {"clear", WeatherScene::clear},     {"Clear", WeatherScene::cloudy}, {"partly", WeatherScene::partly},
        {"showers", WeatherScene::rain},    {"sleet", WeatherScene::snow},   {"storm", WeatherScene::thunder},
        {"thunder", WeatherScene::thunder}, {"fog", WeatherScene::fog},      {"wind", WeatherScene::wind},
        {"cloudy", WeatherScene::cloudy},   {"", WeatherScene::cloudy},
    };
    for (const auto& [word, scene] : words)
        EXPECT_EQ(WeatherScenes::fromCondition(word), scene) << word.toStdString();

    EXPECT_EQ(WeatherScenes::symbol(WeatherScene::clear, false), "sun.max");
    EXPECT_EQ(WeatherScenes::symbol(WeatherScene::clear, true), "moon.stars");
    EXPECT_EQ(WeatherScenes::symbol(WeatherScene::partly, true), "cloud.moon");
    EXPECT_EQ(WeatherScenes::symbol(WeatherScene::thunder, true), "cloud.bolt.rain");
    EXPECT_EQ(WeatherScenes::all.size(), 8u);
    EXPECT_EQ(coding::fromWireString<WeatherScene>("fog"), WeatherScene::fog);
    EXPECT_EQ(coding::fromWireString<WeatherScene>("storm"), std::nullopt);
}

TEST(WeatherUnits, ConvertsAndRoundsHalfAwayFromZero)
{
    const WeatherUnits metric(false), us(true);
    EXPECT_EQ(metric.temperature(68, "F"), 20);
    EXPECT_EQ(us.temperature(68, "F"), 68);
    EXPECT_EQ(metric.temperature(20.5, "C"), 21);
    EXPECT_EQ(us.temperature(20.5, "C"), 69);
    EXPECT_EQ(metric.temperature(-0.5, "C"), -1);
    EXPECT_EQ(metric.temperature(-0.5, "f"), -1); // only "F" is Fahrenheit
    EXPECT_EQ(metric.temperature(std::numeric_limits<double>::quiet_NaN(), "C"), std::nullopt);
    EXPECT_EQ(us.degrees(21, "C"), QString::fromUtf8("70\u00B0"));
    EXPECT_EQ(metric.degrees(std::numeric_limits<double>::infinity(), "C"), QString::fromUtf8("\u2014"));
    EXPECT_EQ(metric.wind(10), "10 km/h");
    EXPECT_EQ(us.wind(10), "6 mph");
    EXPECT_EQ(us.temperatureUnit(), "F");
    EXPECT_EQ(metric.windUnit(), "km/h");
    EXPECT_TRUE(WeatherUnits(QLocale(QLocale::English, QLocale::UnitedStates)).usesUS);
    EXPECT_FALSE(WeatherUnits(QLocale(QLocale::English, QLocale::UnitedKingdom)).usesUS);
    EXPECT_FALSE(WeatherUnits(QLocale(QLocale::German, QLocale::Germany)).usesUS);
}

TEST(WeatherPresentation, NamesConditionsAndOutfits)
{
    EXPECT_EQ(WeatherPresentation::conditionName("thunder"), copy("c2.sky.storm"));
    EXPECT_EQ(WeatherPresentation::conditionName("showers"), copy("c2.sky.rain"));
    EXPECT_EQ(WeatherPresentation::conditionName("hail-ish"), copy("c2.sky.cloudy"));
    EXPECT_NE(copy("c2.sky.storm"), copy("c2.sky.cloudy"));

    using Outfit = WeatherForecast::Outfit;
    EXPECT_EQ(WeatherPresentation::outfitLine(std::nullopt), std::nullopt);
    EXPECT_EQ(WeatherPresentation::outfitLine(Outfit{"parka", true, true}), std::nullopt);
    EXPECT_EQ(WeatherPresentation::outfitLine(Outfit{"tee", std::nullopt, std::nullopt}), copy("weather.tier.tee"));
    const QString join = copy("weather.join");
    EXPECT_EQ(WeatherPresentation::outfitLine(Outfit{"tee", true, true}),
              copy("weather.tier.tee") + join + copy("weather.umbrella") + join + copy("weather.sunscreen"));
    EXPECT_EQ(WeatherPresentation::outfitLine(Outfit{"down", false, true}),
              copy("weather.tier.down") + join + copy("weather.sunscreen"));
    for (const QString& tier : WeatherPresentation::tiers())
        EXPECT_TRUE(NativeCopy::contains("weather.tier." + tier, "en")) << tier.toStdString();
}

TEST(WeatherPresentation, LabelsHoursAndWeekdays)
{
    const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    const QString dash = QString::fromUtf8("\u2014");
    EXPECT_EQ(WeatherPresentation::hour("yesterday", usEnglish, QTimeZone::utc()), dash);
    EXPECT_EQ(WeatherPresentation::hour("2024-05-01T09:30:00Z", usEnglish, QTimeZone::utc()), "9 AM");
    EXPECT_EQ(WeatherPresentation::hour("2024-05-01T09:30:00.250Z", usEnglish, QTimeZone("Asia/Tokyo")), "6 PM");
    EXPECT_EQ(WeatherPresentation::hour("2024-05-01 09:30:00Z", usEnglish, QTimeZone::utc()), dash);
    EXPECT_EQ(WeatherPresentation::legacyHour(0, usEnglish), "12 AM");
    EXPECT_EQ(WeatherPresentation::legacyHour(21, QLocale(QLocale::German, QLocale::Germany)), "21 Uhr");
    EXPECT_EQ(WeatherPresentation::date("2024-05-01T09:30:00.250Z"),
              QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 250), QTimeZone::utc()));
    EXPECT_EQ(WeatherPresentation::date("2024-05-01"), std::nullopt);

    EXPECT_EQ(WeatherPresentation::weekday("2024-05-01", usEnglish), "Wed");
    EXPECT_EQ(WeatherPresentation::weekday("tomorrow", usEnglish), "tomorrow");
    EXPECT_EQ(WeatherPresentation::weekday("2024-02-30", usEnglish), "2024-02-30");
}

TEST(WeatherPresentation, PlacesTheTemperatureBarAndTheChanceOfRain)
{
    using Range = WeatherPresentation::Range;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double low, high, minimum, maximum;
        Range expected;
    };
    const Case cases[] = {
        {10, 20, 10, 10, {0, 1}},     {5, 30, 10, 20, {0, 1}},      {25, 30, 10, 20, {1, 1}},
        {12, 18, 10, 20, {0.2, 0.8}}, {18, 12, 10, 20, {0.8, 0.8}}, {nan, 15, 10, 20, {1, 1}},
        {12, 18, nan, 20, {0, 1}},
    };
    for (const Case& c : cases) {
        const Range r = WeatherPresentation::range(c.low, c.high, c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(r.lower, c.expected.lower);
        EXPECT_DOUBLE_EQ(r.upper, c.expected.upper);
    }
    const std::pair<std::optional<double>, std::optional<QString>> chances[] = {
        {std::nullopt, std::nullopt},
        {29.9, std::nullopt},
        {30, "30%"},
        {40.5, "41%"},
        {250, "100%"},
        {nan, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& [chance, label] : chances)
        EXPECT_EQ(WeatherPresentation::chance(chance), label);
}

} // namespace palvine
