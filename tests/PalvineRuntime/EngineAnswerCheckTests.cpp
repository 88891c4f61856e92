#include "PalvineRuntime/Checks/EngineAnswerCheck.h"
#include "tests/PalvineRuntime/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace palvine;
using namespace palvine::test;

TEST(EngineAnswerCheck, AffectionMustBeAFiniteNumberInRange)
{
    const struct {
        const char* state;
        std::optional<double> affection;
    } cases[] = {
        {R"({"affection":62.5})", 62.5},
        {R"({"affection":0})", 0.0},
        {R"({"affection":100})", 100.0},
        {R"({"affection":100.5})", {}},
        {R"({"affection":-1})", {}},
        {R"({"affection":"80"})", {}},
        {R"({"affection":null})", {}},
        {R"({})", {}},
        {R"([1])", {}},
        {R"({"affection":1e308})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineAnswerCheck::affection(json(c.state)), c.affection) << c.state;
}

TEST(EngineAnswerCheck, TouchStateKeepsOnlyWellFormedKnownMembers)
{
    const JSONValue full =
        json(R"({"touches_day":"2027-01-15","touches_today":3,"touch_zones_today":{"head":2,"hand":1},
        "touch_zones_total":{"head":40},"last_seen_at":"2027-01-15T08:00:04Z"})");
    EXPECT_EQ(JSONValue(EngineAnswerCheck::touchStatePatch(full)), full);

    const JSONValue hostile = json(R"({"touches_day":"yesterday","touches_today":2.5,
        "touch_zones_today":{"Head; DROP":1},"touch_zones_total":{"head":-4},"last_seen_at":"2027-01-15T08:00:04+05:00",
        "affection":100,"settings":{"met_at":"x"},"scene_id":"elsewhere"})");
    EXPECT_TRUE(EngineAnswerCheck::touchStatePatch(hostile).isEmpty());
    EXPECT_TRUE(EngineAnswerCheck::touchStatePatch(json("null")).isEmpty());
    EXPECT_TRUE(EngineAnswerCheck::touchStatePatch(json(R"({"touches_day":"2027-02-30"})")).isEmpty());
}

TEST(EngineAnswerCheck, MeetingZonesDropMalformedNamesAndCounts)
{
    const QMap<QString, qint64> zones{{QStringLiteral("head"), 2}, {QStringLiteral("left-ear"), 1},
                                      {QStringLiteral(""), 1},     {QStringLiteral("HEAD"), 1},
                                      {QString(41, u'a'), 1},      {QStringLiteral("hand"), -3}};
    EXPECT_EQ(EngineAnswerCheck::touchZones(zones),
              (QMap<QString, qint64>{{QStringLiteral("head"), 2}, {QStringLiteral("left-ear"), 1}}));
}
