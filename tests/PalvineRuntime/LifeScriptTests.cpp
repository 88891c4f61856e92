#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "tests/PalvineRuntime/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace palvine;
using namespace palvine::test;

namespace {

// The shipped life script, read as its callers read its answers.
class LifeScript : public testing::Test {
protected:
    JSONValue c2(const char* input) { return finish(m_life.call(QStringLiteral("c2"), json(input))); }

    static QStringList texts(const JSONValue& list, const char* member)
    {
        QStringList out;
        for (const JSONValue& item : list.array())
            out << item[QString::fromLatin1(member)].string();
        return out;
    }

    LifeRuntime m_life;
};

const char* names = R"({"cloud-day":"Cloud day","moon-night":"Moon night","forest-picnic":"Forest picnic"})";

} // namespace

TEST_F(LifeScript, RegistryListsTheGamesOfAKit)
{
    const struct {
        const char* kit;
        QStringList games;
    } cases[] = {
        {"human@2", {"four_row", "memory_match", "rps", "balloon", "ducklings", "pillows"}},
        {"dog", {"memory_match", "four_row", "balloon", "ducklings", "pillows"}},
        {"human_memorial", {"memory_match", "balloon", "ducklings", "pillows"}},
        {"", {"memory_match", "balloon", "ducklings", "pillows"}},
    };
    for (const auto& c : cases) {
        const JSONValue answer = finish(
            m_life.call(QStringLiteral("registry"),
                        JSONValue(JSONValue::Object{{QStringLiteral("kit"), JSONValue(QString::fromLatin1(c.kit))}})));
        QStringList games;
        for (const JSONValue& game : answer[QStringLiteral("games")].array())
            games << game.string();
        EXPECT_EQ(games, c.games) << c.kit;
    }
}

TEST_F(LifeScript, WarmUpLoadsOnceAndLaterCallsReuseTheContext)
{
    finish(m_life.warmUp());
    finish(m_life.call(QStringLiteral("registry"), json(R"({"kit":"cat"})")));
    EXPECT_EQ(m_life.evaluations(), 1);
}

TEST_F(LifeScript, RoomsListThePacksRoomsAndReadyPlaces)
{
    const JSONValue answer = c2(R"({"op":"rooms","names":{"cloud-day":"Cloud day"},"locale":"en","fallback":"My room",
        "pack":{"mode":"film","clips":[],"scenes":[
          {"id":"a1","room_id":"cloud-day","look_id":"night","keyframe_url":"k-night","empty_keyframe_url":null,"clips":[]},
          {"id":"a2","room_id":"cloud-day","look_id":"base","keyframe_url":"k-base","empty_keyframe_url":null,"clips":[]},
          {"id":"b1","room_id":"attic","look_id":"base","keyframe_url":null,"empty_keyframe_url":null,
           "clips":[{"kind":"idle","status":"ready","url":null}]}]},
        "places":[{"scene_id":"lake","state":"ready","name":"The lake"},{"scene_id":"cave","state":"filming"}]})");
    const JSONValue rooms = answer[QStringLiteral("rooms")];
    EXPECT_EQ(texts(rooms, "id"), (QStringList{"cloud-day", "attic", "lake"}));
    EXPECT_EQ(texts(rooms, "title"), (QStringList{"Cloud day", "My room", "The lake"}));
    EXPECT_EQ(rooms.array()[0][QStringLiteral("thumb")].string(), QStringLiteral("k-base"));
    EXPECT_FALSE(rooms.array()[1].object().contains(QStringLiteral("thumb"))); // no picture: absent
    EXPECT_EQ(c2(R"({"op":"rooms","pack":{"mode":"film","clips":[],"scenes":[]},"places":[]})"),
              json(R"({"rooms":[]})"));
}

TEST_F(LifeScript, PlaceTilesNameEveryIdentifierOnce)
{
    const JSONValue answer =
        c2((std::string(R"({"op":"placeTiles","ids":["moon-night","lake","moon-night"],"locale":"en","names":)") +
            names + "}")
               .c_str());
    const JSONValue tiles = answer[QStringLiteral("tiles")];
    EXPECT_EQ(texts(tiles, "id"), (QStringList{"moon-night", "lake"}));
    EXPECT_EQ(tiles.array()[0][QStringLiteral("name")].string(), QStringLiteral("Moon night"));
    EXPECT_TRUE(tiles.array()[1][QStringLiteral("name")].isNull()); // no fallback given: the caller shows the id
    EXPECT_EQ(tiles.array()[1][QStringLiteral("thumb")].kind(), JSONValue::Kind::string);

    const JSONValue withFallback = c2(R"({"op":"placeTiles","ids":["lake"],"names":{},"fallback":"Private space"})");
    EXPECT_EQ(withFallback[QStringLiteral("tiles")].array()[0][QStringLiteral("name")].string(),
              QStringLiteral("Private space"));
}

TEST_F(LifeScript, PlaceLinesAreCountedTextKeys)
{
    const struct {
        const char* input;
        QStringList ids;
    } cases[] = {
        {R"({"op":"placeLines","kit":"human","part":"base","base_kinds":["a","b","c"],"touches":4,"rest":null})",
         {"moves"}},
        {R"({"op":"placeLines","kit":"human","part":"full","base_kinds":["a"],"touches":["head","hand"],"rest":null})",
         {"moves", "walk", "touches"}},
        {R"({"op":"placeLines","kit":"dog@1","part":"full","base_kinds":null,"touches":null,"rest":["x","y"]})",
         {"rest", "pet_play"}},
    };
    for (const auto& c : cases) {
        const JSONValue lines = c2(c.input)[QStringLiteral("lines")];
        EXPECT_EQ(texts(lines, "id"), c.ids) << c.input;
        for (const JSONValue& line : lines.array()) {
            const QString key = QStringLiteral("scene.value.lines.") + line[QStringLiteral("id")].string();
            const JSONValue n = line[QStringLiteral("n")];
            EXPECT_TRUE(n.isNull() || n.kind() == JSONValue::Kind::number);
            for (const QString& language : NativeCopy::supportedLanguages())
                EXPECT_NE(NativeCopy::text(key, language), key);
        }
    }
    EXPECT_EQ(
        c2(R"({"op":"placeLines","kit":"human","part":"base","base_kinds":["a","b","c"],"touches":4,"rest":null})")
            [QStringLiteral("lines")]
                .array()[0][QStringLiteral("n")]
                .number(),
        3);
}

TEST_F(LifeScript, LibraryRecommendsTheCustomRoomsAndKeepsTheBuiltInOnesAsDefaults)
{
    const JSONValue answer = c2((std::string(R"({"op":"library","ids":["attic","cloud-day","lake","moon-night"],
        "persona":"bookworm","locale":"en","fallback":"Custom room","names":)") +
                                 names + "}")
                                    .c_str());
    const QList<JSONValue> sections = answer[QStringLiteral("sections")].array();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0][QStringLiteral("id")].string(), QStringLiteral("recommended"));
    QStringList recommended;
    for (const JSONValue& id : sections[0][QStringLiteral("ids")].array())
        recommended << id.string();
    recommended.sort();
    EXPECT_EQ(recommended, (QStringList{"attic", "lake"}));
    EXPECT_EQ(sections[1][QStringLiteral("id")].string(), QStringLiteral("default"));
    EXPECT_EQ(sections[1][QStringLiteral("ids")], json(R"(["cloud-day","moon-night"])"));
    const JSONValue tiles = answer[QStringLiteral("tiles")];
    EXPECT_EQ(texts(tiles, "name"), (QStringList{"Custom room", "Cloud day", "Custom room", "Moon night"}));
    for (const JSONValue& tile : tiles.array())
        EXPECT_EQ(tile[QStringLiteral("thumb")].kind(), JSONValue::Kind::string);
    // The persona orders the recommendations, the same way every time.
    EXPECT_EQ(c2(R"({"op":"library","ids":["a","b","c","d","e"],"persona":"x"})"),
              c2(R"({"op":"library","ids":["a","b","c","d","e"],"persona":"x"})"));
}

TEST_F(LifeScript, UnknownOperationsAndMethodsFailAsLifeActions)
{
    for (const char* method : {"c2", "memory"}) {
        const auto error = palvineError(failureOf(m_life.call(QString::fromLatin1(method), json(R"({"op":"nope"})"))));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), QStringLiteral("life action"));
    }
}

TEST(LifeRuntimeShared, IsOneInstanceForTheWholeProcess)
{
    LifeRuntime& shared = LifeRuntime::shared();
    EXPECT_EQ(&shared, &LifeRuntime::shared());
    const JSONValue answer = finish(shared.call(QStringLiteral("registry"), json(R"({"kit":"cat"})")));
    EXPECT_EQ(answer[QStringLiteral("kit")].string(), QStringLiteral("cat"));
}
