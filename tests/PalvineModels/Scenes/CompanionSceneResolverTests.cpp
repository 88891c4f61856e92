#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ClientScene scene(const QString& id, const QString& room, const QString& look)
{
    ClientScene s;
    s.id = id;
    s.roomId = room;
    s.lookId = look;
    return s;
}

ClientPack filmPack(const QList<ClientScene>& scenes, const QString& mode = "film")
{
    ClientPack pack;
    pack.mode = mode;
    pack.scenes = scenes;
    return pack;
}

CompanionDetail detail(const QString& room, const JSONValue& settings, std::optional<ClientPack> pack)
{
    CompanionDetail d;
    d.pet.sceneId = room;
    d.pet.settings = settings;
    d.pack = std::move(pack);
    return d;
}

std::optional<QString> idOf(const std::optional<ClientScene>& s)
{
    return s ? std::optional(s->id) : std::nullopt;
}

} // namespace

TEST(CompanionSceneResolver, SearchesExactThenPlainLookHereThenFirstPlainLook)
{
    const ClientPack pack = filmPack(
        {scene("Ax", "A", "x"), scene("Abase", "A", "base"), scene("Bbase", "B", "base"), scene("Ax2", "A", "x")});
    struct Case {
        std::optional<ClientPack> pack;
        QString room, look;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {pack, "A", "x", "Ax"},
        {pack, "A", "y", "Abase"},
        {pack, "C", "x", "Abase"},
        {filmPack({scene("Bbase", "B", "base"), scene("Abase", "A", "base")}), "C", "x", "Bbase"},
        {filmPack({scene("Ax", "A", "x")}), "B", "y", std::nullopt},
        {filmPack({scene("Ax", "A", "x")}, "Film"), "A", "x", std::nullopt},
        {filmPack({}), "A", "base", std::nullopt},
        {std::nullopt, "A", "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idOf(CompanionSceneResolver::resolve(c.pack, c.room, c.look)), c.expected)
            << c.room.toStdString() << "/" << c.look.toStdString();
}

TEST(CompanionSceneResolver, ReadsTheLookFromSettingsAndFallsBackToTheRoom)
{
    const ClientPack pack = filmPack({scene("Ax", "A", "x"), scene("Abase", "A", "base"), scene("Aempty", "A", "")});
    const std::pair<JSONValue, QString> cases[] = {
        {JSONValue::decode(R"({"look": "x"})"), "Ax"},    {JSONValue::decode(R"({"look": ""})"), "Aempty"},
        {JSONValue::decode(R"({"look": 3})"), "Abase"},   {JSONValue::decode(R"({"look": null})"), "Abase"},
        {JSONValue::decode(R"(["look", "x"])"), "Abase"}, {JSONValue(QStringLiteral("x")), "Abase"},
    };
    for (const auto& [settings, expected] : cases) {
        EXPECT_EQ(idOf(CompanionSceneResolver::resolve(detail("A", settings, pack))), expected);
        EXPECT_EQ(CompanionSceneResolver::stageID(detail("A", settings, pack)), expected);
    }
    EXPECT_EQ(CompanionSceneResolver::stageID(detail("garden", JSONValue(), std::nullopt)), "garden");
}

TEST(SceneWalkPlan, DecodesPropertyNamesOnlyAndAsksInSnakeCase)
{
    const auto plan = SceneWalkPlan::fromAnswer(R"({"walk": true, "dissolveMs": 350})");
    EXPECT_TRUE(plan.walk);
    EXPECT_EQ(plan.dissolveMs, 350);
    EXPECT_THROW(SceneWalkPlan::fromAnswer(R"({"walk": true})"), DecodingError);
    EXPECT_THROW(SceneWalkPlan::fromAnswer(R"({"walk": true, "dissolve_ms": 350})"), DecodingError);
    EXPECT_THROW(SceneWalkPlan::fromAnswer(R"({"walk": "yes", "dissolveMs": 350})"), DecodingError);

    SceneWalkPlanRequest request{scene("Abase", "A", "base"), true, false, true};
    const JSONValue sent = JSONValue::decode(request.argument());
    EXPECT_EQ(sent["target"]["room_id"].string(), "A");
    EXPECT_TRUE(sent["exit_ready"].boolean());
    EXPECT_TRUE(sent["to_empty"].boolean());
    EXPECT_STREQ(SceneWalkPlanRequest::scriptFunction, "sceneWalkPlan");
}

} // namespace palvine
