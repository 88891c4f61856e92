#include "PalvineModels/Account/CompanionCollection.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

const char* companion = R"({"id": "pet_42", "name": "Biscuit", "personality": "playful", "scene_id": "garden",
    "state": {"affection": 0.7, "streak_days": 3, "touches_day": "2024-05-02", "touches_today": 4},
    "settings": {"welcome_seen": true}, "day_count": 12})";

QByteArray collection(const char* rest)
{
    return QByteArray(R"({"pets": [)") + companion + "]" + rest + "}";
}

} // namespace

TEST(CompanionCollection, DecodesCompanionsLimitsAndCapacity)
{
    const auto list = coding::decode<CompanionCollection>(
        collection(R"(, "limits": {"adopted": 1, "adopt_max": 3, "home": {"tpl_corgi": "pet_42"}},
                      "capacity": {"studio": {"used": 1, "limit": 2, "remaining": 5}, "adopt": {"used": 1}})"),
        coding::wire);
    ASSERT_EQ(list.pets.size(), 1);
    EXPECT_EQ(list.pets[0].name, QStringLiteral("Biscuit"));
    EXPECT_EQ(list.limits->adoptMax, 3);
    EXPECT_EQ(list.limits->home.value(QStringLiteral("tpl_corgi")), QStringLiteral("pet_42"));
    EXPECT_EQ(list.capacity->studio.remaining, 5); // as the service counts it
    EXPECT_EQ(list.capacity->adopt.limit, std::nullopt);

    const auto bare = coding::decode<CompanionCollection>(collection(R"(, "limits": null)"), coding::wire);
    EXPECT_EQ(bare.limits.has_value(), false);
    EXPECT_EQ(bare.capacity.has_value(), false);
}

TEST(CompanionCollection, RefusesAMalformedPart)
{
    const char* broken[] = {
        R"({"limits": {"adopted": 0, "home": {}}})",                                              // no pets
        R"({"pets": [], "limits": {"adopted": 0}})",                                              // no home map
        R"({"pets": [], "capacity": {"studio": {"used": 1, "limit": 2}, "adopt": {"used": 0}}})", // no remaining
        R"({"pets": [], "capacity": "full"})",
    };
    for (const char* json : broken)
        EXPECT_THROW(coding::decode<CompanionCollection>(QByteArray(json), coding::wire), DecodingError) << json;
}

TEST(CompanionCapacity, WritesAnAdoptionLimitOnlyWhenThereIsOne)
{
    CompanionCapacity capacity{{1, 2, 1}, {0, std::nullopt}};
    EXPECT_FALSE(coding::encode(capacity, coding::wire)["adopt"].object().contains(QStringLiteral("limit")));
    capacity.adopt.limit = 3;
    EXPECT_EQ(coding::encode(capacity, coding::wire)["adopt"]["limit"], JSONValue(3));

    AdoptLimits limits{2, std::nullopt, {}};
    const JSONValue wire = coding::encode(limits, coding::wire);
    EXPECT_FALSE(wire.object().contains(QStringLiteral("adopt_max")));
    EXPECT_EQ(wire["home"], JSONValue(JSONValue::Object{}));
}

} // namespace palvine
