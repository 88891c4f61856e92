#include "PalvineModels/Rooms/NativeRoomMediaIdentity.h"
#include "tests/PalvineModels/fixtures/ModelsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace palvine;

namespace {

CompanionDetail detail()
{
    return coding::decode<CompanionDetail>(test::modelsFixture("companion-detail.json"), coding::wire);
}

} // namespace

TEST(NativeRoomMediaIdentity, ComparesTheSceneOnStage)
{
    const CompanionDetail cached = detail();
    ASSERT_TRUE(cached.pack);
    EXPECT_TRUE(NativeRoomMediaIdentity::samePresentedScene(cached, detail()));
    EXPECT_EQ(NativeRoomMediaIdentity::signature(cached), NativeRoomMediaIdentity::signature(detail()));

    CompanionDetail other = detail();
    other.pet.id = "someone-else";
    EXPECT_FALSE(NativeRoomMediaIdentity::samePresentedScene(cached, other));

    // Only the pack differs: same scene on stage, different signature.
    CompanionDetail repacked = detail();
    repacked.pack->interactions.append(JSONValue(QString("wave")));
    EXPECT_TRUE(NativeRoomMediaIdentity::samePresentedScene(cached, repacked));
    EXPECT_NE(NativeRoomMediaIdentity::signature(cached), NativeRoomMediaIdentity::signature(repacked));

    CompanionDetail unfilmed = detail();
    unfilmed.pack.reset();
    EXPECT_FALSE(NativeRoomMediaIdentity::samePresentedScene(unfilmed, unfilmed));
    EXPECT_TRUE(NativeRoomMediaIdentity::signature(unfilmed));

    CompanionDetail changed = detail();
    changed.pack->scenes[0].keyframeUrl = QString("/media/other.jpg");
    EXPECT_FALSE(NativeRoomMediaIdentity::samePresentedScene(cached, changed));
}

TEST(NativeRoomMediaIdentity, SignaturesSortKeysAndFailCleanly)
{
    CompanionDetail first = detail();
    CompanionDetail second = detail();
    first.pack->scenes[0].zones = JSONValue::decode(R"({"head":[0,0,1,1],"belly":[0,0.5,1,0.5]})");
    second.pack->scenes[0].zones = JSONValue::decode(R"({"belly":[0,0.5,1,0.5],"head":[0,0,1,1]})");
    const auto signature = NativeRoomMediaIdentity::signature(first);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature, NativeRoomMediaIdentity::signature(second));
    EXPECT_TRUE(signature->startsWith(R"({"kit":"dog@2","pack":)"));

    CompanionDetail broken = detail();
    broken.pack->scenes[0].clips[0].motion = std::nan("");
    EXPECT_FALSE(NativeRoomMediaIdentity::signature(broken));
    EXPECT_FALSE(NativeRoomMediaIdentity::samePresentedScene(broken, broken));
}
