#include "PalvineModels/Engine/CompanionEngineOutput.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(CompanionEngineOutput, DecodesAFullAnswerWithItsOwnKeys)
{
    const auto output = coding::decode<CompanionEngineOutput>(QByteArray(R"({
        "state": {"mood": "happy", "affection": 43.5}, "clip": {"kind": "head_pat_core", "priority": 2},
        "line": "native.touch.head", "affectionDelta": 1, "touch": {"gesture": "pat", "zone": "head"}})"));
    EXPECT_EQ(output.state["mood"].string(), QStringLiteral("happy"));
    EXPECT_EQ(output.clip->kind, QStringLiteral("head_pat_core"));
    EXPECT_EQ(output.clip->priority, 2);
    EXPECT_EQ(output.affectionDelta, 1.0);
    EXPECT_EQ(output.touch->zone, QStringLiteral("head"));
}

TEST(CompanionEngineOutput, FollowsTheRulesOfTheEngineAnswer)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    const Case cases[] = {
        {R"({})", false},
        {R"({"state": null})", true},
        {R"({"state": {}, "clip": {"kind": "idle"}})", false},
        {R"({"state": {}, "clip": {"kind": "idle", "priority": 2.5}})", false},
        {R"({"state": {}, "clip": {"kind": "", "priority": -1}})", true},
        {R"({"state": {}, "clip": {"kind": null, "priority": 1}})", false},
        {R"({"state": {}, "touch": {"gesture": "pat"}})", false},
        {R"({"state": {}, "affectionDelta": null, "line": null, "clip": null, "touch": null})", true},
        {R"({"state": {}, "affectionDelta": "1"})", false},
        {R"({"state": {}, "line": 3})", false},
    };
    for (const Case& c : cases) {
        const QByteArray json(c.json);
        if (c.decodes)
            EXPECT_NO_THROW(coding::decode<CompanionEngineOutput>(json)) << c.json;
        else
            EXPECT_THROW(coding::decode<CompanionEngineOutput>(json), DecodingError) << c.json;
    }

    const auto bare = coding::decode<CompanionEngineOutput>(QByteArray(R"({"state": {}})"));
    EXPECT_FALSE(bare.clip || bare.line || bare.affectionDelta || bare.touch);
    EXPECT_EQ(coding::encode(bare), JSONValue::decode(R"({"state": {}})"));
    EXPECT_EQ(coding::decode<CompanionEngineOutput>(QByteArray(R"({"state": null})")).state.kind(),
              JSONValue::Kind::null);
    // Snake case is not the engine's convention: the change of affection is not read from it.
    const auto snake = coding::decode<CompanionEngineOutput>(
        QByteArray(R"({"state": {}, "affection_delta": 2, "line": "hi", "clip": {"kind": "idle", "priority": 0}})"));
    EXPECT_EQ(snake.affectionDelta, std::nullopt);
    EXPECT_EQ(snake.line, QStringLiteral("hi"));
}

TEST(CompanionEngineOutput, EncodesNestedRequestsBack)
{
    CompanionEngineOutput output;
    output.state = JSONValue::decode(R"({"step": 4})");
    output.clip = EngineClipRequest{QStringLiteral("sleepy_yawn"), 3};
    output.affectionDelta = 0.0;
    EXPECT_EQ(coding::encode(output), JSONValue::decode(R"({"state": {"step": 4},
        "clip": {"kind": "sleepy_yawn", "priority": 3}, "affectionDelta": 0})"));
}

} // namespace palvine
