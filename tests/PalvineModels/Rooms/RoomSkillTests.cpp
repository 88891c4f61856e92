#include "PalvineModels/Rooms/NativeRoomSkill.h"
#include "PalvineModels/Rooms/NativeWishRule.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

QStringList kinds(const QList<NativeRoomSkill>& skills)
{
    QStringList result;
    for (const auto& skill : skills)
        result.append(skill.row["kind"].string());
    return result;
}

} // namespace

TEST(NativeRoomSkill, ReadsIdentityPlayabilityAndStateLine)
{
    struct Case {
        const char* row;
        bool playable;
        const char* stateKey;
    };
    const Case cases[] = {
        {R"({"kind":"wave","scene":"bedroom","status":"ready","preview":"p.mp4"})", true, ""},
        {R"({"kind":"wave","status":"ready","preview":""})", false, "shell.parity_skill_unfilmed"},
        {R"({"kind":"wave","status":"ready","preview":"p","reach":{"zone":"head"}})", true, "play.reach"},
        {R"({"kind":"wave","status":"ready","preview":"p","reach":null})", true, ""},
        {R"({"kind":"wave","status":"scheduled","reach":{}})", false, "shell.parity_skill_preparing"},
        {R"({"kind":"wave","status":"running"})", false, "shell.parity_skill_preparing"},
        {R"({"kind":"wave","status":"queued"})", false, "shell.parity_skill_unfilmed"},
        {R"({"kind":"wave"})", false, "shell.parity_skill_unfilmed"},
        {R"({"kind":"wave","status":"Ready","preview":"p"})", false, "shell.parity_skill_unfilmed"},
        {R"(["ready"])", false, "shell.parity_skill_unfilmed"},
    };
    for (const Case& c : cases) {
        const NativeRoomSkill skill{json(c.row)};
        EXPECT_EQ(skill.playable(), c.playable) << c.row;
        EXPECT_EQ(skill.stateKey(), QString::fromUtf8(c.stateKey)) << c.row;
    }
    EXPECT_EQ(NativeRoomSkill{json(R"({"kind":"wave","scene":"bedroom"})")}.id(), "skill.bedroom.wave");
    EXPECT_EQ(NativeRoomSkill{json(R"({"kind":"wave"})")}.id(), "skill..wave");
    EXPECT_FALSE(NativeRoomSkill{json(R"({"kind":"wave"})")}.title().isEmpty());
}

TEST(NativeRoomSkill, NormalizesKinds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"custom:wave_2", "wave"}, {"wave", "wave"},         {"dance_10", "dance"}, {"wave_2a", "wave_2a"},
        {"wave_", "wave_"},        {"custom:custom:x", "x"}, {"a_1_2", "a_1"},      {"", ""},
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(NativeRoomSkill::normalizedKind(kind), expected) << kind;
}

TEST(NativeRoomSkill, ListsLearnedThenBuiltInThenReadyCatalogueRows)
{
    const JSONValue payload = json(R"({
        "learned": [{"kind":"wave","scene":"park","status":"ready","preview":"w"},
                    {"kind":"sit","scene":"park","status":"retired"},
                    {"kind":"nap","scene":"home","status":"ready"}],
        "builtin": [{"kind":"custom:wave_3","scene":"park","status":"ready"},
                    {"kind":"spin","scene":"park","preview_source":"owned","preview":"s"},
                    {"kind":"roll","scene":"park","status":null,"preview_source":"owned","preview":""},
                    {"kind":"","scene":"park"},
                    {"kind":"beg","scene":"park"}],
        "catalog": [{"kind":"wave_2","scene":"park","status":"ready"},
                    {"kind":"jump","scene":"park","status":"available"},
                    {"kind":"dance","scene":"park","status":"ready"}]
    })");
    const auto skills = NativeRoomSkill::list(payload, "park", {"custom:beg_1"});
    EXPECT_EQ(kinds(skills), (QStringList{"wave", "spin", "roll", "dance"}));
    EXPECT_EQ(skills[1].row["status"].string(), "ready"); // owned built-in preview counts as filmed
    EXPECT_TRUE(skills[1].playable());
    EXPECT_TRUE(skills[2].row["status"].isNull());

    const JSONValue scenes = json(R"({"learned":[{"kind":"a"},{"kind":"b","scene":""},{"kind":"c","scene":"park"}]})");
    EXPECT_EQ(kinds(NativeRoomSkill::list(scenes, "", {})), (QStringList{"a", "b"}));
    EXPECT_TRUE(NativeRoomSkill::list(json(R"([1])"), "park", {}).isEmpty());
    EXPECT_TRUE(NativeRoomSkill::list(json(R"({"learned":{"kind":"a"}})"), "", {}).isEmpty());
}

TEST(NativeRoomSkill, LearnableRowsFitTheSceneAndAreNew)
{
    const QList<JSONValue> rows = json(R"([
        {"kind":"wave","status":"available","scene":"park"},
        {"kind":"wave_2","status":"failed"},
        {"kind":"spin","status":"failed","scene":"beach"},
        {"kind":"jump","status":"ready"},
        {"kind":"roll","status":"available","scene":""},
        {"kind":"custom:sit","status":"available"},
        {"status":"available"}
    ])")
                                      .array();
    const auto kindsOf = [](const QList<JSONValue>& list) {
        QStringList result;
        for (const auto& row : list)
            result.append(row["kind"].string());
        return result;
    };
    EXPECT_EQ(kindsOf(NativeRoomSkill::learnable(rows, "park", {"sit_4"})), (QStringList{"wave", "roll"}));
    EXPECT_EQ(kindsOf(NativeRoomSkill::learnable(rows, "", {})), (QStringList{"wave", "spin", "roll", "custom:sit"}));
}

TEST(NativeWishRule, CompletesOpenWishesByTheirSignal)
{
    const JSONValue game = json(R"({"state":"open","id":"w1","type":"play_game"})");
    EXPECT_EQ(NativeWishRule::completion(game, "game_result", QString("rps"), std::nullopt),
              json(R"({"kind":"wish_done","wishId":"w1","game":"rps"})"));
    EXPECT_EQ(NativeWishRule::completion(game, "game_result", QString(""), std::nullopt),
              json(R"({"kind":"wish_done","wishId":"w1","game":""})"));
    EXPECT_EQ(NativeWishRule::completion(game, "game_result", std::nullopt, std::nullopt),
              json(R"({"kind":"wish_done","wishId":"w1"})"));
    EXPECT_FALSE(NativeWishRule::completion(game, "chat_sent", std::nullopt, std::nullopt));

    const JSONValue place = json(R"({"state":"open","id":"w2","type":"want_place","place":"beach"})");
    EXPECT_TRUE(NativeWishRule::completion(place, "place_tried", std::nullopt, QString("beach")));
    EXPECT_FALSE(NativeWishRule::completion(place, "place_tried", std::nullopt, QString("park")));
    EXPECT_FALSE(NativeWishRule::completion(place, "place_tried", std::nullopt, std::nullopt));

    EXPECT_EQ(NativeWishRule::completion(json(R"({"state":"open","id":"t","type":"touch"})"), "touch", std::nullopt,
                                         std::nullopt),
              json(R"({"kind":"wish_done","wishId":"t"})"));
    for (const char* wish :
         {R"({"state":"done","id":"w","type":"touch"})", R"({"state":"Open","id":"w","type":"touch"})",
          R"({"state":"open","type":"touch"})", R"({"state":"open","id":"","type":"touch"})",
          R"({"state":"open","id":"w","type":"dance"})", R"(["open"])"})
        EXPECT_FALSE(NativeWishRule::completion(json(wish), "touch", std::nullopt, std::nullopt)) << wish;
}
