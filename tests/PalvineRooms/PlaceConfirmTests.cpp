#include "PalvineKit/Places/NativeMacPlaceConfirm.h"
#include "PalvineKit/Places/NativePlaceImage.h"
#include "PalvineKit/Places/NativeRoomLibraryContents.h"
#include "PalvineKit/Rooms/NativeMacRoomsView.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "tests/PalvineRooms/RoomsServiceFixture.h"

#include <QAbstractButton>
#include <QTest>

namespace palvine {

namespace {

using localservice::Answer;
const QString placesRoute = QStringLiteral("/api/companions/{id}/places");

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

TEST(PlaceAssetPath, MediaKeysBecomeAssetPathsAndUnsafeKeysAreRefused)
{
    struct Case {
        const char* key;
        const char* path; // nullptr: refused
    } cases[] = {
        {"scenes/den.jpg", "/api/pet-assets/scenes/den/jpg"},
        {"/den.jpg", "/api/pet-assets/den/jpg"},
        {"a/b.c/d", "/api/pet-assets/a/b.c/d"},
        {"photo", "/api/pet-assets/photo"},
        {"", nullptr},
        {"/", nullptr},
        {"a//b.jpg", nullptr},
        {"a/./b.jpg", nullptr},
        {"../account/token", nullptr},
        {"a/..", nullptr},
        {"a.jpg?x=1", nullptr},
        {"a.jpg#top", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeAssetPath(c.key), c.path ? std::optional<QString>(c.path) : std::nullopt) << c.key;
    EXPECT_EQ(NativeMacPlaceConfirm::previewReference(
                  JSONValue::decode(R"({"preview":{"display":null,"photo":{"key":"p/one.png"}}})")),
              "/api/pet-assets/p/one/png");
    EXPECT_FALSE(NativeMacPlaceConfirm::previewReference(JSONValue::decode(R"({"preview":{"display":{"key":7}}})")));
}

TEST(PlaceConfirmTexts, MoveFailuresAndValueLines)
{
    struct Case {
        std::exception_ptr error;
        QString expected;
    } cases[] = {
        {std::make_exception_ptr(PalvineError::server(409, R"({"error":"in_flight"})")), copy("scene.place_moved")},
        {std::make_exception_ptr(PalvineError::server(409, R"({"error":"filmed"})")), copy("scene.place_moved")},
        {std::make_exception_ptr(PalvineError::server(422, R"({"error":"no_portrait"})")),
         copy("scene.place_no_portrait")},
        {std::make_exception_ptr(PalvineError::server(500, "not json")), copy("scene.place_error")},
        {std::make_exception_ptr(PalvineError::invalidResponse()), copy("scene.place_error")},
        {std::make_exception_ptr(std::runtime_error("x")), copy("scene.place_error")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeMacPlaceConfirm::moveFailureText(c.error), c.expected);
    EXPECT_FALSE(NativeMacPlaceConfirm::moveFailureText(
                     std::make_exception_ptr(PalvineError::server(500, R"({"error":"other"})")))
                     .isEmpty());
    EXPECT_EQ(NativeMacPlaceConfirm::valueLineText(JSONValue::decode(R"({"id":"moves","n":3})")),
              NativeCopy::format("scene.value.lines.moves", {{"n", "3"}}, NativeCopy::locale()));
    EXPECT_EQ(NativeMacPlaceConfirm::valueLineText(JSONValue::decode(R"({"id":"walk"})")),
              copy("scene.value.lines.walk"));
}

class PlaceConfirmTest : public test::RoomsServiceTest {
protected:
    QList<bool> decisions;
    int previews = 0;

    std::unique_ptr<NativeMacPlaceConfirm> sheet(const char* place, std::optional<QString> blocked = std::nullopt)
    {
        NativeMacPlaceConfirm::Inputs in;
        in.client = client.get();
        in.petID = "pet_1";
        in.sceneID = "lib:lakeside";
        in.place = JSONValue::decode(place);
        in.list = JSONValue::decode(R"({"kit":"dog","base_kinds":["sit","lie"],"touches":4})");
        in.name = "Lakeside";
        in.blockedMessage = blocked;
        in.done = [this](bool confirmed) -> QCoro::Task<void> {
            decisions << confirmed;
            co_return;
        };
        in.previewed = [this]() -> QCoro::Task<void> {
            ++previews;
            co_return;
        };
        auto view = std::make_unique<NativeMacPlaceConfirm>(in);
        show(view.get(), QSize(440, 640));
        EXPECT_TRUE(test::spinUntil([&] { return !view->linesLoading(); }));
        settle();
        return view;
    }
    QJsonObject lastPost()
    {
        const auto posts = requestsTo("POST", "/places");
        return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().body).object();
    }
};

TEST_F(PlaceConfirmTest, MovesWithTheChosenPartOrTheRest)
{
    auto view = sheet(R"({"scene_id":"lib:lakeside","state":"offer","ambience":true})");
    EXPECT_FALSE(view->lines().isEmpty()) << "the life script names what the place brings";
    EXPECT_EQ(view->lines().last(), copy("scene.value.place.ambience"));
    click(find(view.get(), "rooms.part.full"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->linesLoading(); }));
    EXPECT_EQ(view->choice(), "full");
    save(view.get(), "place-confirm");
    click(find(view.get(), "rooms.confirm.go"));
    ASSERT_TRUE(test::spinUntil([&] { return !decisions.isEmpty(); }));
    EXPECT_EQ(lastPost(), QJsonObject({{"scene_id", "lib:lakeside"}, {"part", "full"}}));
    EXPECT_EQ(decisions, QList<bool>({true}));

    auto rest = sheet(R"({"scene_id":"lib:lakeside","state":"ready","rest":{"kinds":["walk"]}})");
    EXPECT_EQ(rest->findChild<QWidget*>("rooms.part.base"), nullptr) << "no choice for the remaining part";
    rest->confirm();
    ASSERT_TRUE(test::spinUntil([&] { return decisions.size() == 2; }));
    EXPECT_EQ(lastPost(), QJsonObject({{"scene_id", "lib:lakeside"}, {"part", "rest"}}));
}

TEST_F(PlaceConfirmTest, PreviewAnswersAndFailuresSpeakInTheNote)
{
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QString> note;
        int previews;
    } cases[] = {
        {"none yet", Answer::json(200, R"({"preview":null})"), copy("scene.place_preview_none"), 0},
        {"pending", Answer::json(200, R"({"preview":null,"pending":true})"), copy("scene.place_preview_wait"), 0},
        {"made", Answer::json(200, R"({"preview":{"display":{"key":"p.png"}}})"), std::nullopt, 1},
        {"failed", Answer::json(500, "{}"), copy("scene.place_error"), 1},
    };
    auto view = sheet(R"({"scene_id":"lib:lakeside","state":"offer"})");
    for (const Case& c : cases) {
        local.service().route("POST", placesRoute, c.answer);
        click(find(view.get(), "rooms.confirm.preview"));
        ASSERT_TRUE(test::spinUntil([&] { return !view->looking(); })) << c.name;
        EXPECT_EQ(view->note(), c.note) << c.name;
        EXPECT_EQ(previews, c.previews) << c.name;
    }
    EXPECT_EQ(lastPost(), QJsonObject({{"preview", "lib:lakeside"}}));

    local.service().route("POST", placesRoute, Answer::json(409, R"({"error":"in_flight"})"));
    view->confirm();
    ASSERT_TRUE(test::spinUntil([&] { return !view->busy(); }));
    EXPECT_EQ(view->error(), copy("scene.place_moved"));
    EXPECT_TRUE(decisions.isEmpty());
}

TEST_F(PlaceConfirmTest, ABlockedPlaceSendsNothingAndCancelAnswersFalse)
{
    auto view = sheet(R"({"scene_id":"lib:lakeside","state":"offer"})", QString("Away on a trip right now."));
    EXPECT_FALSE(find<QAbstractButton>(view.get(), "rooms.confirm.go")->isEnabled());
    view->confirm();
    view->preview();
    settle();
    EXPECT_TRUE(requestsTo("POST", "/places").isEmpty());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !decisions.isEmpty(); }));
    EXPECT_EQ(decisions, QList<bool>({false}));
}

TEST_F(PlaceConfirmTest, ThePageOpensTheConfirmationForAPickedPlace)
{
    int changes = 0;
    NativeMacRoomsSession::Inputs in;
    in.client = client.get();
    in.petID = "pet_1";
    in.rooms = {{"cloud-day", "Cloud Day", std::nullopt, true, true, std::nullopt}};
    in.changed = [&]() -> QCoro::Task<void> {
        ++changes;
        co_return;
    };
    NativeMacRoomsView page(in, "Mochi", std::nullopt);
    show(&page, QSize(820, 760));
    ASSERT_TRUE(test::spinUntil([&] { return page.library() && !page.library()->sections().isEmpty(); }));
    page.session()->pickPlace("lib:nowhere", "Nowhere", std::nullopt);
    settle();
    EXPECT_EQ(page.confirmation(), nullptr) << "a pick without a place entry shows nothing";
    click(find<QWidget>(&page, "rooms.library.lib:lakeside")->findChild<QAbstractButton*>("place.entry"));
    settle();
    ASSERT_NE(page.confirmation(), nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !page.confirmation()->linesLoading(); }));
    settle();
    save(&page, "rooms-confirm");
    click(find(page.confirmation(), "rooms.confirm.go"));
    ASSERT_TRUE(test::spinUntil([&] { return changes == 1; }));
    EXPECT_EQ(page.confirmation(), nullptr);
    EXPECT_FALSE(page.session()->picked());
}

} // namespace

} // namespace palvine
