#include "PalvineKit/Props/NativePropsSession.h"
#include "PalvineKit/Props/NativePropsShelf.h"
#include "PalvineKit/Today/NativeTodayLines.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

using namespace NativePropsShelf;

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

TEST(PropsShelf, TilesFollowEachShelfsRules)
{
    const JSONValue data = json(R"({
        "box": [{"propId": "a", "lockedStyle": true, "unlocked": true}, {"propId": "b", "unlocked": true},
                {"propId": "c"}, {"propId": "d", "unlocked": "yes"}],
        "received": ["e", 7],
        "roomItems": {"here": [{"propId": "p", "giftId": "g"}, {"propId": "q"}], "there": [{"propId": "x"}]},
        "stored": [{"propId": "s", "giftId": "gs"}, {"propId": "t"}]})");
    struct Case {
        Shelf shelf;
        QStringList ids;
        QList<Tile::Kind> kinds;
    } cases[] = {
        {Shelf::box,
         {"box.a", "box.b", "box.c", "box.d", "received.e", "received."},
         {Tile::Kind::unfilmed, Tile::Kind::give, Tile::Kind::locked, Tile::Kind::locked, Tile::Kind::place,
          Tile::Kind::place}},
        {Shelf::room, {"room.pg", "room.q"}, {Tile::Kind::standing, Tile::Kind::standing}},
        {Shelf::stored, {"stored.gs", "stored."}, {Tile::Kind::place, Tile::Kind::place}},
        {Shelf::book, {}, {}},
    };
    for (const Case& c : cases) {
        const QList<Tile> made = tiles(data, c.shelf, "here");
        QStringList ids;
        QList<Tile::Kind> kinds;
        for (const Tile& tile : made) {
            ids << tile.id;
            kinds << tile.kind;
        }
        EXPECT_EQ(ids, c.ids) << rawValue(c.shelf).toStdString();
        EXPECT_EQ(kinds, c.kinds) << rawValue(c.shelf).toStdString();
    }
    const QList<Tile> stored = tiles(data, Shelf::stored, "here");
    EXPECT_EQ(stored[1].gift, std::optional<QString>("")) << "a stored gift without id places the empty id";
    EXPECT_EQ(tiles(data, Shelf::box, "here")[4].gift, std::nullopt) << "a received prop has no gift";
    EXPECT_EQ(roomCount(data, "here"), 2);
    EXPECT_EQ(roomCount(data, "nowhere"), 0);
    EXPECT_TRUE(tiles(JSONValue(), Shelf::box, "").isEmpty()) << "no record, no tiles";
}

TEST(PropsShelf, BookRunsNewestFirstByMonth)
{
    const JSONValue data = json(R"({"gifts": [
        {"id": "1", "at": "2025-03-02T10:00:00Z"}, {"id": "2", "at": "2025-03-20T08:00:00Z"},
        {"id": "3", "at": "2025-01-05T08:00:00Z"}, {"id": "4"}, {"id": "5", "at": "2025-03-20T08:00:00Z"}]})");
    const JSONValue::Array sorted = bookGifts(data);
    QStringList order;
    for (const JSONValue& gift : sorted)
        order << gift["id"].string();
    EXPECT_EQ(order, QStringList({"2", "5", "1", "3", "4"})) << "equal dates keep their order";
    EXPECT_EQ(bookMonths(sorted), QStringList({"2025-03", "2025-01", ""}));
    EXPECT_EQ(monthGifts(sorted, "2025-03").size(), 3);

    struct Case {
        QString month;
        QString locale;
        QString title;
    } titles[] = {
        {"2025-03", "en", "March 2025"},
        {"2025-03", "de", QString::fromUtf8("März 2025")},
        {"2025-13", "en", "2025-13"},
        {"", "en", ""},
    };
    for (const Case& c : titles)
        EXPECT_EQ(monthTitle(c.month, c.locale), c.title) << c.month.toStdString();
}

TEST(PropsShelf, WhereaboutsAndDetailOfAGift)
{
    const JSONValue data =
        json(R"({"roomItems": {"here": [{"giftId": "a", "spot": "window"}], "there": [{"giftId": "b"}]}})");
    struct Case {
        const char* gift;
        QString where;
    } cases[] = {
        {R"({"id": "a", "propId": "p"})", NativeCopy::text("b2.spot_window", "en")},
        {R"({"id": "b", "propId": "p"})", macLocalized("mac.gifts.inRoom")},
        {R"({"id": "c", "propId": "p"})", macLocalized("mac.gifts.shelf.stored")},
        {R"({"id": "d", "propId": ""})", macLocalized("mac.gifts.kept")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(whereabouts(data, "here", json(c.gift)), c.where) << c.gift;

    EXPECT_EQ(giftDetail(json(R"({"line": "hi"})"), "en_US"), "hi") << "no separator without a date";
    EXPECT_EQ(giftDetail(json(R"({})"), "en_US"), "");
    EXPECT_EQ(giftDetail(json(R"({"at": "2025-03-02", "keepsake": {"text": "kept"}})"), "en_US"), "Mar 2, 2025 · kept");
}

TEST(PropsShelf, LevelCapsuleOnlyForLockedBoxEntriesWithAStep)
{
    struct Case {
        bool locked;
        const char* entry;
        std::optional<qint64> step;
    } cases[] = {
        {true, R"({"unlockStep": 2.9})", 2}, {true, R"({"unlockStep": "3"})", 0},
        {true, R"({})", std::nullopt},       {false, R"({"unlockStep": 2})", std::nullopt},
        {true, "null", std::nullopt},        {true, R"({"unlockStep": -1.5})", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelStep(c.locked, json(c.entry)), c.step) << c.entry;
}

TEST(PropsLayout, SceneFillsTheViewAroundItsFocalPoint)
{
    struct Case {
        double width, height, focal, sceneWidth, sceneHeight;
        QRectF frame;
    } cases[] = {
        {800, 450, 0.5, 1920, 1080, {0, 0, 800, 450}},
        {800, 450, 0.5, 1080, 1080, {0, -175, 800, 800}},
        {450, 450, 0.3, 1920, 1080, {-15, 0, 800, 450}},
        {450, 450, 0.9, 1920, 1080, {-350, 0, 800, 450}},
    };
    for (const Case& c : cases) {
        const QRectF frame = NativePropsSession::sceneFrame(c.sceneWidth, c.sceneHeight, c.width, c.height, c.focal);
        EXPECT_NEAR(frame.x(), c.frame.x(), 0.01);
        EXPECT_NEAR(frame.y(), c.frame.y(), 0.01);
        EXPECT_NEAR(frame.width(), c.frame.width(), 0.01);
        EXPECT_NEAR(frame.height(), c.frame.height(), 0.01);
    }
}

TEST(TodayLines, LineTextPicksTextThenKeyWithPersonForm)
{
    struct Case {
        const char* line;
        QString kit;
        QString text;
    } cases[] = {
        {R"({"text": "As written", "lineKey": "opener.morning"})", "dog", "As written"},
        {R"({"text": "", "lineKey": "opener.morning"})", "dog",
         "Good morning! I saved you a spot by the window, Mochi."},
        {R"({"lineKey": "opener.morning"})", "human@2", "Good morning, Mochi. I kept the tea warm for you."},
        {R"({"lineKey": "opener.morning", "params": {"name": "Bo"}})", "memorial",
         "Good morning, Bo. I kept the tea warm for you."},
        {R"({"lineKey": "surprise.drawing", "params": {"thing": 3}})", "human", "I drew you something: ."},
        {R"({"lineKey": ""})", "dog", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeTodayLines::lineText(json(c.line), "Mochi", c.kit), c.text) << c.line;
    // The room panel's form asks for the person text of exactly these kits, whether or not it exists.
    EXPECT_EQ(NativeTodayLines::panelLineText(json(R"({"lineKey": "wish.gift"})"), "M", "humane"),
              NativeCopy::text("space.wish.gift", "en"));
}

TEST(TodayLines, BondSectionsMeterAndCounts)
{
    for (const auto& [kit, shows] : QList<QPair<QString, bool>>{{"dog", true},
                                                                {"dog@3", true},
                                                                {"human", true},
                                                                {"cat", true},
                                                                {"memorial", false},
                                                                {"human_memorial@1", false},
                                                                {"robot", false},
                                                                {"", false}})
        EXPECT_EQ(NativeTodayLines::showsBond(kit), shows) << kit.toStdString();

    struct Case {
        const char* xp;
        double fraction;
    } meters[] = {
        {R"({"intoLevel": 30, "toNext": 120})", 0.25}, {R"({"intoLevel": 0.4, "toNext": 0})", 0.4},
        {R"({"intoLevel": 30, "toNext": 0})", 1},      {R"({"intoLevel": -5, "toNext": 120})", 0},
        {R"({"intoLevel": 150, "toNext": 120})", 1},   {R"({})", 0},
    };
    for (const Case& c : meters)
        EXPECT_DOUBLE_EQ(NativeTodayLines::meterFraction(json(c.xp)), c.fraction) << c.xp;
    EXPECT_EQ(NativeTodayLines::count(JSONValue(3.9)), 3);
    EXPECT_EQ(NativeTodayLines::count(JSONValue(QString("12"))), 0);
    EXPECT_EQ(NativeTodayLines::count(JSONValue(1e300)), 0);
}

} // namespace

} // namespace palvine
