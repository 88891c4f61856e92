#include "PalvineKit/Places/NativePlaceImage.h"
#include "PalvineKit/Places/NativeRoomGrid.h"
#include "PalvineKit/Places/NativeRoomLibrarySection.h"
#include "PalvineKit/Places/NativeRoomProgress.h"
#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

using State = NativeRoomTileState;

TEST(RoomLibraryPlaceIDs, KeepsOffersWithoutRestAndPlacesInTheMakingOnce)
{
    struct Case {
        const char* list;
        QStringList excluding;
        QStringList expected;
    } cases[] = {
        {R"({"places":[{"scene_id":"a","state":"offer","rest":{}},{"scene_id":"b","state":"offer","rest":null}]})",
         {},
         {"b"}},
        {R"({"places":[{"scene_id":"a","state":"ready"},{"scene_id":"b","state":"offer"}]})", {}, {"b"}},
        {R"({"places":[{"scene_id":"s","state":"filming"}],"walks":[{"scene_id":"w","state":"failed"},
            {"scene_id":"s","state":"failed"},{"scene_id":"x","state":"ready"}]})",
         {},
         {"s", "w"}},
        {R"({"places":[{"state":"offer"},{"scene_id":"","state":"filming"},{"scene_id":"k","state":"offer"}]})",
         {"k"},
         {}},
        {"null", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomLibraryPlaceIDs(json(c.list), c.excluding), c.expected) << c.list;
}

TEST(RoomLibraryIDs, LivedLibraryAndBuiltInRoomsFirst)
{
    EXPECT_EQ(roomLibraryIDs(JSONValue(), {"moon-night", "lib:lake", "custom-1"}),
              QStringList({"moon-night", "lib:lake"}));
    EXPECT_EQ(roomLibraryIDs(json(R"({"places":[{"scene_id":"cloud-day","state":"failed"}]})"), {"cloud-day"}),
              QStringList({"cloud-day"}));
    EXPECT_EQ(roomLibraryOfferIDs(json(R"({"places":[{"scene_id":"lib:a","state":"offer","rest":{}},
        {"scene_id":"moon-night","state":"offer"},{"scene_id":"lib:b"},{"scene_id":"lib:c","state":"filming"},
        {"scene_id":"lib:d","state":"offer"},{"scene_id":"lib:d","state":"offer"}]})")),
              QStringList({"lib:d", "lib:d"}));
}

TEST(RoomTileState, ReadsTheFirstEntryOfTheScene)
{
    struct Case {
        const char* list;
        QStringList lived;
        QString current;
        State expected;
    } cases[] = {
        {R"({"places":[{"scene_id":"s","state":"failed"}]})", {"s"}, "", State::lived(false)},
        {"null", {"s"}, "s", State::lived(true)},
        {R"({"places":[{"scene_id":"s","state":"filming","filmed":{"ready":2.9}}]})", {}, "", State::filming("2/0")},
        {R"({"places":[{"scene_id":"s","state":"filming","filmed":{"ready":2,"total":5}}]})",
         {},
         "",
         State::filming("2/5")},
        {R"({"places":[{"scene_id":"s","state":"filming","filmed":{"ready":1e300,"total":-1e300}}]})",
         {},
         "",
         State::filming("9223372036854775807/-9223372036854775808")},
        {R"({"places":[{"scene_id":"s","state":"filming"}]})", {}, "", State::filming(std::nullopt)},
        {R"({"places":[{"scene_id":"s","state":"failed","fix":3}]})", {}, "", State::failed(QString())},
        {R"({"places":[{"scene_id":"s","state":"failed","fix":"restart"}]})", {}, "", State::failed("restart")},
        {R"({"places":[{"scene_id":"s","state":"failed"}]})", {}, "", State::failed(std::nullopt)},
        {R"({"walks":[{"scene_id":"s","state":"ready"}]})", {}, "", State::offer()},
        {R"({"walks":[{"scene_id":"s","state":"failed","fix":"again"}]})", {}, "", State::failed("again")},
        {R"({"places":[{"scene_id":"s","state":"offer"}],"walks":[{"scene_id":"s","state":"failed"}]})",
         {},
         "",
         State::offer()},
        {"[1,2]", {}, "", State::offer()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomTileState("s", json(c.list), c.lived, c.current), c.expected) << c.list;
}

NativeRoomLibrarySection section(const char* id, QStringList ids, const char* name = "")
{
    return {QString::fromLatin1(id), QString::fromLatin1(name), ids};
}

QStringList sectionIDs(const QList<NativeRoomLibrarySection>& sections)
{
    QStringList ids;
    for (const auto& s : sections)
        ids << s.id + u'=' + s.ids.join(u',');
    return ids;
}

TEST(RoomLibrarySections, OrdersPreparingRecommendedThenTheScriptsOwn)
{
    const JSONValue list = json(R"({"places":[{"scene_id":"f","state":"failed"},{"scene_id":"g","state":"filming"}]})");
    struct Case {
        const char* name;
        QList<NativeRoomLibrarySection> sections;
        QStringList ids;
        QStringList lived;
        QStringList expected;
    } cases[] = {
        {"no script sections", {}, {"a", "b"}, {}, {"recommended=a,b"}},
        {"failed only in preparing", {section("x", {"f", "a"})}, {"a", "f"}, {}, {"preparing=f", "x=a"}},
        {"recommended skips lived, later section shows it",
         {section("recommended", {"l", "a"}), section("later", {"l"})},
         {"l", "a"},
         {"l"},
         {"recommended=a", "later=l"}},
        {"first of two sections wins",
         {section("one", {"a"}), section("two", {"a", "b"})},
         {"a", "b"},
         {},
         {"one=a", "two=b"}},
        {"unknown identifiers drop a section", {section("gone", {"z"}), section("kept", {"a"})}, {"a"}, {}, {"kept=a"}},
        {"leftovers open a recommended section behind preparing",
         {section("x", {"a"})},
         {"g", "a", "b"},
         {},
         {"preparing=g", "recommended=b", "x=a"}},
        {"two recommended first, leftovers to the first",
         {section("other", {"c"}), section("recommended", {"a"}), section("recommended", {"b"})},
         {"a", "b", "c", "d"},
         {},
         {"recommended=a,d", "recommended=b", "other=c"}},
        {"lived and unlisted is not shown", {}, {"l", "a"}, {"l"}, {"recommended=a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sectionIDs(roomLibrarySections(c.sections, c.ids, list, c.lived)), c.expected) << c.name;
    const auto named = roomLibrarySections({}, {"f", "a"}, list, {});
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0].name, NativeCopy::text("places.preparing", NativeCopy::locale()));
    EXPECT_EQ(named[1].name, NativeCopy::text("places.for_them", NativeCopy::locale()));
}

TEST(RoomLibrarySections, ReadsScriptSectionsAndReducesPositions)
{
    const auto read = librarySection(json(R"({"id":"default","name":"ignored","ids":["a",3]})"));
    EXPECT_EQ(read.name, NativeCopy::text("places.defaults", NativeCopy::locale()));
    EXPECT_EQ(read.ids, QStringList({"a", ""}));
    EXPECT_EQ(librarySection(json(R"({"id":7,"name":"N","ids":"x"})")), section("", {}, "N"));

    QMap<QString, double> positions{{"recommended", 120}};
    reduceSectionPositions(positions, {{"recommended", 40}, {"preparing", 0}});
    EXPECT_EQ(positions, (QMap<QString, double>{{"recommended", 40}, {"preparing", 0}}));
}

TEST(RoomGrid, PlansColumnsAndRows)
{
    const auto heights = [](qsizetype i, double) { return i == 1 ? 50.0 : 30.0; };
    struct Case {
        std::optional<double> width;
        qsizetype count;
        int columns;
        double columnWidth;
        double height;
    } cases[] = {
        {500, 0, 2, 244, 0}, // no children: the width and no height
        {500, 3, 2, 244, 50 + 12 + 30},
        {100, 2, 1, 100, 30 + 12 + 50}, // narrower than the minimum: one full-width column
        {std::nullopt, 1, 1, 180, 30},
        {2000, 2, 4, (2000 - 36) / 4.0, 50},
    };
    for (const Case& c : cases) {
        const auto plan = NativeRoomGrid::plan(c.width, c.count, heights, 180, 4, 12);
        EXPECT_EQ(plan.columns, c.columns);
        EXPECT_DOUBLE_EQ(plan.columnWidth, c.columnWidth);
        EXPECT_DOUBLE_EQ(plan.height, c.height);
    }
    const auto none = NativeRoomGrid::plan(300, 2, heights, 180, 0, 12);
    EXPECT_EQ(none.columns, 1) << "never fewer than one column";
    const auto plan = NativeRoomGrid::plan(500, 3, heights, 180, 4, 12);
    EXPECT_EQ(NativeRoomGrid::place(plan, 1, {0, 0}, 12), QRectF(256, 0, 244, 50));
    EXPECT_EQ(NativeRoomGrid::place(plan, 2, {0, 0}, 12), QRectF(0, 62, 244, 30));
}

TEST(RoomProgress, FractionAndSpokenValue)
{
    struct Case {
        const char* row;
        std::optional<double> fraction;
        const char* spoken; // nullptr: the preparing text
    } cases[] = {
        {R"({"filmed":{"ready":2,"total":3}})", 2.0 / 3, "66%"},
        {R"({"filmed":{"ready":5,"total":4}})", 1.0, "100%"},
        {R"({"filmed":{"total":4}})", 0.0, "0%"},
        {R"({"filmed":{"ready":-1,"total":4}})", 0.0, "0%"},
        {R"({})", std::nullopt, nullptr},
        {R"({"filmed":{"ready":1,"total":0}})", std::nullopt, nullptr},
        {R"({"filmed":{"ready":1,"total":"4"}})", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeRoomProgress::fraction(json(c.row)), c.fraction) << c.row;
        const QString spoken =
            c.spoken ? QString::fromLatin1(c.spoken) : NativeCopy::text("places.preparing", NativeCopy::locale());
        EXPECT_EQ(NativeRoomProgress::accessibilityValue(json(c.row)), spoken) << c.row;
    }
}

TEST(PlaceImage, AssetKeysStayBelowTheServiceAndUnsafeOnesAreRefused)
{
    const QUrl base("https://svc.example/root/");
    struct Case {
        const char* reference;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"media/rooms/a.jpg", "https://svc.example/root/media/rooms/a.jpg"},
        {"media/a b.jpg", "https://svc.example/root/media/a%20b.jpg"},
        {"https://cdn.example/x.jpg", "https://cdn.example/x.jpg"},
        {"", nullptr},
        {"media//a.jpg", nullptr},
        {"/media/a.jpg", nullptr},
        {"media/./a.jpg", nullptr},
        {"media/../account", nullptr},
        {"..", nullptr},
        {"media/a.jpg?token=1", nullptr},
        {"media/a.jpg#x", nullptr},
        {"media%2F..%2Fa", "https://svc.example/root/media%252F..%252Fa"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = placeImageURL(QString::fromUtf8(c.reference), base);
        if (!c.expected)
            EXPECT_FALSE(url) << c.reference;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected))
                << c.reference;
    }
}

} // namespace

} // namespace palvine
