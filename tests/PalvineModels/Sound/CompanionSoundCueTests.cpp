#include "PalvineModels/Sound/CompanionSoundCue.h"

#include <cmath>
#include <gtest/gtest.h>

namespace palvine {

TEST(CompanionSoundCue, EndComesFromTheLoopThenTheDuration)
{
    struct Case {
        std::optional<double> loopMs;
        std::optional<double> durationMs;
        std::optional<double> endMs;
    };
    const Case cases[] = {{2000, 800, 2500}, {std::nullopt, 800, 1300}, {std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        const CompanionSoundCue cue{500, "bark", std::nullopt, c.loopMs, c.durationMs};
        EXPECT_EQ(cue.endMs(), c.endMs);
    }
}

TEST(CompanionSoundCue, EnginePlanReadsSnakeCaseAndPropertyNames)
{
    const auto plan = CompanionSoundCue::decodePlan(R"([{"at_ms": 0, "sound": "purr", "loop_ms": 1500},
                                                        {"atMs": 250.5, "sound": "meow", "gain": 0.5, "duration_ms": 300}])");
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan.at(0), (CompanionSoundCue{0, "purr", std::nullopt, 1500, std::nullopt}));
    EXPECT_EQ(plan.at(1), (CompanionSoundCue{250.5, "meow", 0.5, std::nullopt, 300}));

    EXPECT_THROW(CompanionSoundCue::decodePlan(R"([{"at_ms": 0, "sound": "a"}, {"start": 0, "sound": "b"}])"),
                 DecodingError);
    EXPECT_THROW(CompanionSoundCue::decodePlan(R"([{"at_ms": 0}])"), DecodingError);
    EXPECT_THROW(CompanionSoundCue::decodePlan(R"([{"at_ms": "0", "sound": "a"}])"), DecodingError);

    // Written back under the property names, optional fields only when present.
    EXPECT_EQ(coding::encodeToBytes(plan.at(0)), QByteArray(R"({"atMs":0,"loopMs":1500,"sound":"purr"})"));
}

TEST(CompanionSoundCue, EqualityComparesEveryField)
{
    const CompanionSoundCue plain{100, "a", std::nullopt, std::nullopt, std::nullopt};
    CompanionSoundCue withGain = plain;
    withGain.gain = 1;
    EXPECT_NE(plain, withGain);
    CompanionSoundCue notANumber = plain;
    notANumber.atMs = std::nan("");
    EXPECT_NE(notANumber, notANumber);
}

TEST(CompanionSoundCue, PlanRequestTravelsInSnakeCase)
{
    CompanionSoundPlanRequest request;
    request.kit = "cat";
    request.clip.kind = "idle";
    request.clip.status = "ready";
    request.clip.durationMs = 4000;
    request.clip.cutPoints = QList<qint64>{1000, 2000};
    request.interactions = {JSONValue::decode(R"({"zoneName": "head"})")};
    const JSONValue sent = JSONValue::decode(request.argument());
    EXPECT_EQ(sent["kit"].string(), "cat");
    EXPECT_EQ(sent["clip"]["duration_ms"].number(), 4000);
    EXPECT_EQ(sent["clip"]["cut_points"].array().size(), 2);
    EXPECT_EQ(sent["interactions"].array().at(0)["zoneName"].string(), "head");
    EXPECT_STREQ(CompanionSoundPlanRequest::scriptFunction, "soundPlan");
}

} // namespace palvine
