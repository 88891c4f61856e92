#include "PalvineKit/Places/NativePlaceRequests.h"
#include "PalvineKit/Rooms/NativeMacRoomsSession.h"
#include "PalvineKit/Rooms/NativeRoomList.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "tests/PalvineRooms/RoomsServiceFixture.h"

namespace palvine {

namespace {

using localservice::Answer;
const QString placesRoute = QStringLiteral("/api/companions/{id}/places");

class PlaceRequestsTest : public test::RoomsServiceTest {};

TEST_F(PlaceRequestsTest, RepairWordChoosesRestartOrRetry)
{
    struct Case {
        const char* fix;
        QByteArray path;
    } cases[] = {
        {"restart", "/api/companions/pet_1/progress"},
        {"Restart", "/api/companions/pet_1/progress/retry"},
        {"", "/api/companions/pet_1/progress/retry"},
        {"again", "/api/companions/pet_1/progress/retry"},
    };
    for (const Case& c : cases) {
        local.service().clearRequests();
        const auto outcome = test::run(repairPlace(client.get(), "pet_1", c.fix));
        EXPECT_TRUE(outcome.succeeded()) << c.fix << ": " << test::describe(outcome.error);
        ASSERT_EQ(local.service().requests().size(), 1) << c.fix;
        EXPECT_EQ(local.service().requests()[0].method, "POST");
        EXPECT_EQ(local.service().requests()[0].path, c.path) << c.fix;
    }
}

TEST_F(PlaceRequestsTest, OnlyARestartTakesAConflictAsDone)
{
    local.service().route("POST", "/api/companions/{id}/progress", Answer::json(409, R"({"error":"busy"})"));
    local.service().route("POST", "/api/companions/{id}/progress/retry", Answer::json(409, R"({"error":"busy"})"));
    EXPECT_TRUE(test::run(repairPlace(client.get(), "pet_1", "restart")).succeeded());
    const auto retry = test::run(repairPlace(client.get(), "pet_1", "again"));
    ASSERT_TRUE(retry.errorAs<PalvineError>());
    EXPECT_EQ(retry.errorAs<PalvineError>()->status(), 409);
    local.service().route("POST", "/api/companions/{id}/progress", Answer::json(500, R"({"error":"down"})"));
    const auto failed = test::run(repairPlace(client.get(), "pet_1", "restart"));
    ASSERT_TRUE(failed.errorAs<PalvineError>());
    EXPECT_EQ(failed.errorAs<PalvineError>()->status(), 500);
}

TEST_F(PlaceRequestsTest, WalkSendsOneKeyAndRefusesIdentifiersThatLeaveTheirSegment)
{
    ASSERT_TRUE(test::run(requestPlaceWalk(client.get(), "pet_1", "lib:lake")).succeeded());
    const auto posts = requestsTo("POST", "/places");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].path, "/api/companions/pet_1/places");
    EXPECT_EQ(QJsonDocument::fromJson(posts[0].body).object(), QJsonObject({{"walks", "lib:lake"}}));

    local.service().clearRequests();
    const std::pair<const char*, const char*> unsafe[] = {
        {"pet_1/../account", "s"}, {"", "s"}, {"pet_1?x=1", "s"}, {"pet_1#x", "s"}, {"pet_1", "a/b"}, {"pet_1", ""}};
    for (const auto& [pet, scene] : unsafe) {
        const auto outcome = test::run(requestPlaceWalk(client.get(), pet, scene));
        EXPECT_TRUE(outcome.errorAs<PalvineError>()) << pet << " " << scene;
    }
    EXPECT_TRUE(test::run(repairPlace(client.get(), "..", "restart")).errorAs<PalvineError>());
    EXPECT_TRUE(local.service().requests().isEmpty()) << "nothing unsafe reaches the service";
}

CompanionDetail detail(const char* mode)
{
    CompanionDetail detail;
    detail.pet.id = "pet_1";
    detail.pet.sceneId = "cloud-day";
    ClientScene base;
    base.id = "cloud-day";
    base.roomId = "cloud-day";
    base.lookId = "base";
    ClientClip clip;
    clip.kind = "idle";
    clip.status = "ready";
    clip.url = "https://media.example/idle.mp4";
    base.clips = {clip};
    ClientScene other = base;
    other.id = "moon-night";
    other.roomId = "moon-night";
    ClientPack pack;
    pack.mode = QString::fromLatin1(mode);
    pack.scenes = {base, other};
    detail.pack = pack;
    return detail;
}

class RoomListTest : public test::RoomsServiceTest {};

TEST_F(RoomListTest, FilmPacksReadScenesAndPlacesThroughTheScript)
{
    const auto outcome = test::run(NativeRoomList::load(detail("film"), client.get()));
    ASSERT_TRUE(outcome.succeeded()) << test::describe(outcome.error);
    const NativeRoomList& list = *outcome.value;
    EXPECT_EQ(requestsTo("GET", "/scenes").size(), 1);
    EXPECT_EQ(requestsTo("GET", "/places").size(), 1);
    QStringList ids;
    for (const auto& room : list.rooms)
        ids << room.id;
    EXPECT_EQ(ids, QStringList({"cloud-day", "moon-night"}));
    EXPECT_EQ(list.names.value("lib:lakeside"), "Lakeside cabin") << "a place text names its scene";
    EXPECT_FALSE(list.names.contains("lib:attic")) << "an empty place text adds nothing";
    EXPECT_EQ(list.names.value("cloud-day"), list.rooms[0].title);
    EXPECT_TRUE(list.places["supported"].boolean()) << "the places answer is kept whole";
}

TEST_F(RoomListTest, OtherModesAndFailuresStillBuildTheList)
{
    const auto outcome = test::run(NativeRoomList::load(detail("Film"), client.get()));
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_TRUE(local.service().requests().isEmpty()) << "only the mode \"film\" asks the service";
    EXPECT_TRUE(outcome.value->places.isNull());

    local.service().route("GET", placesRoute, Answer::json(500, "{}"));
    const auto failed = test::run(NativeRoomList::load(detail("film"), client.get()));
    ASSERT_TRUE(failed.succeeded());
    EXPECT_TRUE(failed.value->places.isNull()) << "a failed places request reads as null";
    EXPECT_FALSE(failed.value->rooms.isEmpty());
}

class RoomsSessionTest : public test::RoomsServiceTest {
protected:
    int changes = 0;
    int closes = 0;
    QStringList entered;

    NativeMacRoomsSession::Inputs inputs()
    {
        NativeMacRoomsSession::Inputs in;
        in.client = client.get();
        in.petID = "pet_1";
        in.rooms = {{"cloud-day", "Cloud Day", std::nullopt, true, true, std::nullopt},
                    {"moon-night", "Moon Night", std::nullopt, true, false, std::nullopt},
                    {"forest-picnic", "Forest Picnic", std::nullopt, false, false, std::nullopt}};
        in.changed = [this]() -> QCoro::Task<void> {
            ++changes;
            co_return;
        };
        in.close = [this] { ++closes; };
        in.enter = [this](QString id) -> QCoro::Task<void> {
            entered << id;
            co_return;
        };
        return in;
    }
    static void waitIdle(NativeMacRoomsSession& session)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !session.loading() && !session.busy(); }));
    }
};

TEST_F(RoomsSessionTest, LoadsTheListAndTilesAndExploresWhatIsNotLivedIn)
{
    NativeMacRoomsSession session(inputs());
    session.reload();
    waitIdle(session);
    EXPECT_FALSE(session.error()) << session.error().value_or("").toStdString();
    EXPECT_EQ(session.exploreIDs(), QStringList({"lib:lakeside", "lib:attic", "lib:greenhouse", "lib:harbour"}));
    EXPECT_TRUE(session.anyFilming());
    EXPECT_EQ(session.tileName("moon-night", "x"), NativeCopy::text("scene.names.moon-night", NativeCopy::locale()));
    EXPECT_EQ(session.tileName("unknown", "fallback"), "fallback");
    EXPECT_EQ(changes, 0) << "the first load never reports a change";
    EXPECT_EQ(session.card(session.inputs().rooms[2], QDateTime::currentDateTimeUtc()).footer,
              NativeMacRoomCard::Footer::retry);
}

TEST_F(RoomsSessionTest, SeededListSendsNothingAndSeededTilesWin)
{
    auto in = inputs();
    in.seeded = JSONValue::decode(R"({"places":[{"scene_id":"lib:x","state":"filming"}]})");
    in.seededTiles.insert("moon-night", {QString("Seeded"), "media/s.jpg"});
    NativeMacRoomsSession session(in);
    session.reload();
    waitIdle(session);
    EXPECT_TRUE(local.service().requests().isEmpty());
    EXPECT_EQ(session.tileName("moon-night", ""), "Seeded");
    EXPECT_EQ(session.tiles().value("moon-night").thumb, "media/s.jpg");
}

TEST_F(RoomsSessionTest, ANewerLoadIsNeverOverwrittenByASlowerOlderOne)
{
    const QByteArray older = R"({"places":[{"scene_id":"lib:old","state":"offer"}]})";
    const QByteArray newer = R"({"places":[{"scene_id":"lib:new","state":"offer"}]})";
    local.service().routeSequence(
        "GET", placesRoute, {Answer::json(200, older).after(std::chrono::milliseconds(400)), Answer::json(200, newer)});
    NativeMacRoomsSession session(inputs());
    session.reload();
    ASSERT_TRUE(local.service().waitForRequests(1));
    session.reload();
    waitIdle(session);
    test::settle(600); // the older answer arrives meanwhile
    EXPECT_EQ(session.exploreIDs(), QStringList({"lib:new"}));
}

TEST_F(RoomsSessionTest, AFinishedFilmingReportsOneChangeAfterTheTiles)
{
    local.service().routeSequence(
        "GET", placesRoute,
        {Answer::json(200, R"({"places":[{"scene_id":"moon-night","state":"filming","rest":{}}]})"),
         Answer::json(200, R"({"places":[{"scene_id":"moon-night","state":"ready","rest":{}}]})")});
    NativeMacRoomsSession session(inputs());
    session.reload();
    waitIdle(session);
    EXPECT_EQ(changes, 0);
    session.reload();
    waitIdle(session);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(session.tiles().isEmpty());
}

TEST_F(RoomsSessionTest, FailedLoadShowsANoticeAndKeepsTheList)
{
    NativeMacRoomsSession session(inputs());
    session.reload();
    waitIdle(session);
    local.service().route("GET", placesRoute, Answer::json(500, "{}"));
    session.reload();
    waitIdle(session);
    EXPECT_TRUE(session.error());
    EXPECT_FALSE(session.exploreIDs().isEmpty()) << "the last list stays";
}

TEST_F(RoomsSessionTest, EnteringARoomClosesOnceAndFailuresSpeakUnlessCancelled)
{
    NativeMacRoomsSession session(inputs());
    const auto rooms = session.inputs().rooms;
    session.openRoom(rooms[2]); // not ready
    EXPECT_FALSE(session.busy());
    session.openRoom(rooms[1]);
    waitIdle(session);
    EXPECT_EQ(entered, QStringList({"moon-night"}));
    EXPECT_EQ(closes, 1);

    struct Case {
        const char* name;
        std::function<void()> fail;
        bool notice;
    } cases[] = {
        {"cancelled", [] { throw CancellationError(); }, false},
        {"failed", [] { throw PalvineError::server(500, "x"); }, true},
    };
    for (const Case& c : cases) {
        auto in = inputs();
        const auto fail = c.fail;
        in.enter = [fail](QString) -> QCoro::Task<void> {
            fail();
            co_return;
        };
        NativeMacRoomsSession failing(in);
        failing.openRoom(rooms[1]);
        waitIdle(failing);
        EXPECT_EQ(failing.error().has_value(), c.notice) << c.name;
        EXPECT_EQ(closes, 1) << c.name;
    }

    auto blocked = inputs();
    blocked.enterBlockedMessage = "blocked";
    NativeMacRoomsSession refused(blocked);
    refused.openRoom(rooms[1]);
    EXPECT_FALSE(refused.busy());
}

TEST_F(RoomsSessionTest, RetryingAWalkPostsItAndReloads)
{
    NativeMacRoomsSession session(inputs());
    session.retryWalk(session.inputs().rooms[2]);
    ASSERT_TRUE(test::spinUntil([&] { return !requestsTo("GET", "/places").isEmpty(); }));
    waitIdle(session);
    const auto posts = requestsTo("POST", "/places");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(posts[0].body).object(), QJsonObject({{"walks", "forest-picnic"}}));

    local.service().route("POST", placesRoute, Answer::json(500, "{}"));
    local.service().clearRequests();
    session.retryWalk(session.inputs().rooms[2]);
    waitIdle(session);
    EXPECT_TRUE(session.error());
    EXPECT_TRUE(requestsTo("GET", "/places").isEmpty()) << "no reload after a failed request";
}

} // namespace

} // namespace palvine
