#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <algorithm>

namespace palvine::test {
namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

const QString companionID = QStringLiteral("pet_mochi");

// Where the service has the companion; a state write moves it there unless `follows` is off.
struct ServedRoom {
    QString room = QStringLiteral("living_room");
    QString look = QStringLiteral("base");
    bool trip = false;
    bool follows = true;
    int writeStatus = 200;
    int readStatus = 200;
    qint64 revision = 7;
    QString mediaRevision = QStringLiteral("media_1");
    // Further clips filmed in the night room.
    QStringList nightKinds;
    QString livingAmbience;
};

QJsonObject clip(const QString& kind, const QString& url, const char* status = "ready")
{
    return {{"kind", kind}, {"status", status}, {"url", url}};
}

QJsonObject scene(const char* id, const char* room, const char* look, const QJsonArray& clips)
{
    return {{"id", id}, {"room_id", room}, {"look_id", look}, {"width", 1920}, {"height", 1080}, {"clips", clips}};
}

const QStringList livingKinds = {QStringLiteral("idle"), QStringLiteral("idle_sway"), QStringLiteral("happy")};

// Four scenes: the living room in its base look and a party look, the night room, and a garden
// whose idle clip is still being made.
QJsonObject servedDetail(const ServedRoom& served)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonArray living;
    for (const QString& kind : livingKinds)
        living.append(clip(kind, "/media/living/" + kind + ".mp4"));
    living.append(clip("look_out", "/media/living/look_out.mp4"));
    const QJsonArray party{clip("idle", "/media/party/idle.mp4"), clip("look_in", "/media/party/look_in.mp4"),
                           clip("look_out", "/media/party/look_out.mp4")};
    QJsonArray night{clip("idle", "/media/night/idle.mp4")};
    for (const QString& kind : served.nightKinds)
        night.append(clip(kind, "/media/night/" + kind + ".mp4"));
    const QJsonArray garden{clip("idle", "/media/garden/idle.mp4", "processing")};
    QJsonObject livingScene = scene("living_base", "living_room", "base", living);
    if (!served.livingAmbience.isEmpty())
        livingScene.insert("ambience_url", served.livingAmbience);
    detail.insert("pack",
                  QJsonObject{{"pet", QJsonObject()},
                              {"hub", QJsonObject{{"width", 1080}, {"height", 1350}}},
                              {"clips", QJsonArray()},
                              {"mode", "film"},
                              {"scenes", QJsonArray{livingScene, scene("living_party", "living_room", "party", party),
                                                    scene("night_base", "moon-night", "base", night),
                                                    scene("garden_base", "garden", "base", garden)}},
                              {"interactions", QJsonArray()}});
    QJsonObject pet = detail.value("pet").toObject();
    pet.insert("scene_id", served.room);
    QJsonObject settings{{"welcome_seen", true}, {"look", served.look}};
    if (served.trip)
        settings.insert("trip", QJsonObject{{"place", "beach"}});
    pet.insert("settings", settings);
    detail.insert("pet", pet);
    detail.insert("state_revision", double(served.revision));
    detail.insert("media_revision", served.mediaRevision);
    return detail;
}

class RoomSceneTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        Clock::setShared(clock);
        auto state = served;
        service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                        [state](const localservice::RecordedRequest& request) {
                            if (state->writeStatus != 200)
                                return localservice::Answer::json(state->writeStatus, R"({"error":"unavailable"})");
                            const QJsonObject body = bodyOf(request);
                            if (qint64(body.value("expected_revision").toDouble(-1)) != state->revision)
                                return localservice::Answer::json(409, R"({"error":"stale_revision"})");
                            ++state->revision;
                            if (state->follows && body.contains("scene_id")) {
                                state->room = body.value("scene_id").toString();
                                state->look = body.value("settings").toObject().value("look").toString();
                            }
                            return localservice::Answer::json(200, stateAnswer(state->revision));
                        });
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [state](const localservice::RecordedRequest&) {
                            if (state->readStatus != 200)
                                return localservice::Answer::json(state->readStatus, R"({"error":"unavailable"})");
                            return localservice::Answer::json(200, QJsonValue(servedDetail(*state)));
                        });
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        resetStageFiles();
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        room = &model->roomEngine();
        // Downloads are the media resolver's, tested against the service there; here the bytes only
        // have to land in a real cache folder.
        cache = std::make_shared<MediaCache>(QStringLiteral("scenes"), 1500, localState.path());
        auto fetched = downloads;
        auto hook = onFetch;
        SceneMedia::Fetch fetch = [fetched, hook](QUrl address) -> QCoro::Task<QByteArray> {
            fetched->append(address.toString());
            if (*hook)
                (*hook)();
            co_return QByteArray(100, 'v');
        };
        media = std::make_shared<SceneMedia>(cache, std::move(fetch));
        room->setSceneMedia(media);
        model->setAutoNight(false);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_TRUE(model->writer());
        holdStage();
    }

    void TearDown() override
    {
        model.reset();
        Clock::setShared(nullptr);
        CompanionFixture::TearDown();
    }

    void resetStageFiles()
    {
        playback->files.clear();
        for (const QString& kind : livingKinds)
            playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind + QStringLiteral(".mp4")));
    }

    // The companion back home in its base look, at the service's present revision.
    void serveHome()
    {
        const qint64 revision = served->revision;
        *served = ServedRoom();
        served->revision = revision;
    }

    // Opens the companion again as the service has it now.
    void reopen()
    {
        ASSERT_FALSE(run(model->reloadAndOpenCompanion(companionID)).error);
        holdStage();
    }

    ClientScene sceneOf(const char* id) const
    {
        for (const ClientScene& candidate : model->detail()->pack->scenes) {
            if (candidate.id == QLatin1String(id))
                return candidate;
        }
        ADD_FAILURE() << "no scene " << id;
        return {};
    }

    QList<QJsonObject> scenePatches() const
    {
        QList<QJsonObject> bodies;
        for (const auto& request : requestsTo(QStringLiteral("/state"), "PATCH")) {
            const QJsonObject body = bodyOf(request);
            if (body.contains("scene_id"))
                bodies.append(body);
        }
        return bodies;
    }

    qsizetype detailReads() const { return requestsTo(QStringLiteral("/companions/") + companionID, "GET").size(); }

    void holdStage() { playback->claim(owner, false); }

    std::shared_ptr<ServedRoom> served = std::make_shared<ServedRoom>();
    std::shared_ptr<QStringList> downloads = std::make_shared<QStringList>();
    std::shared_ptr<std::function<void()>> onFetch = std::make_shared<std::function<void()>>();
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::shared_ptr<MediaCache> cache;
    std::shared_ptr<SceneMedia> media;
    std::unique_ptr<MacAppModel> model;
    RoomEngine* room = nullptr;
    QUuid owner = QUuid::createUuid();
};

TEST_F(RoomSceneTest, AMoveIsSavedReadBackStagedOffScreenAndHandedOverInOneStep)
{
    const QString engineBefore = model->engineID();
    QStringList requestsAtSwitch;
    playback->duringAdopt = [&] { requestsAtSwitch = paths(); };

    ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error);

    const QList<QJsonObject> patches = scenePatches();
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0].value("scene_id").toString(), QStringLiteral("moon-night")) << "the room, not the scene";
    EXPECT_EQ(patches[0].value("settings").toObject(), (QJsonObject{{"look", "base"}}));
    // The service took the move and was read back before anything was shown.
    const qsizetype write = requestsAtSwitch.indexOf(QRegularExpression(QStringLiteral("^PATCH .*/state$")));
    ASSERT_GE(write, 0);
    EXPECT_TRUE(requestsAtSwitch.mid(write).contains(QStringLiteral("GET /api/native/v1/companions/pet_mochi")));

    ASSERT_EQ(playback->stagings.size(), 1);
    EXPECT_EQ(playback->stagings[0]->calls,
              (QStringList{"beginScene:night_base", "layout:night_base", "loadStaging:night_base"}));
    const QStringList live = playback->calls;
    const qsizetype cleared = live.indexOf(QStringLiteral("clearScene"));
    const qsizetype switched = live.indexOf(QStringLiteral("adoptStage:night_base:1000"));
    ASSERT_GE(cleared, 0);
    EXPECT_GT(switched, cleared) << live.join(u',').toStdString();
    EXPECT_GT(live.indexOf(QStringLiteral("prefetch:night_base")), switched);
    EXPECT_EQ(*downloads, QStringList{QStringLiteral("/media/night/idle.mp4")});

    EXPECT_EQ(model->detail()->pet.sceneId, QStringLiteral("moon-night"));
    EXPECT_EQ(model->writer()->revision(), served->revision);
    EXPECT_NE(model->engineID(), engineBefore) << "the engine describes the new scene";
    EXPECT_TRUE(room->driverRunning());
    EXPECT_FALSE(model->changingScene());
    EXPECT_FALSE(model->error());
    EXPECT_EQ(media->pinnedFiles(), playback->mediaFiles());
}

TEST_F(RoomSceneTest, RefusedMovesChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* target;
        const char* error; // nullptr: nothing is shown
    };
    ClientScene stranger = sceneOf("night_base");
    stranger.id = QStringLiteral("elsewhere");
    const QList<Case> cases = {
        {"trip in the settings",
         [&] {
             served->trip = true;
             reopen();
         },
         "night_base", "b2.trip_away"},
        {"stage away", [&] { playback->tripAway = true; }, "night_base", "b2.trip_away"},
        {"trip transition", [&] { playback->tripTransition = true; }, "night_base", "b2.trip_away"},
        {"workout", [&] { playback->workout = true; }, "night_base", "space.daily_tools.busy"},
        {"no ready idle", [] {}, "garden_base", nullptr},
        {"stage not held", [&] { playback->releaseOwner(); }, "night_base", nullptr},
        {"suspended stage", [&] { playback->suspend(); }, "night_base", nullptr},
        {"look not ready to leave",
         [&] {
             served->look = QStringLiteral("party");
             reopen();
         },
         "night_base", "b2.look_bridge_wait"},
    };
    for (const Case& refusal : cases) {
        serveHome();
        reopen();
        playback->tripAway = playback->tripTransition = playback->workout = false;
        playback->resume();
        resetStageFiles();
        model->setError(std::nullopt);
        refusal.arrange();
        const qsizetype before = scenePatches().size();
        ASSERT_FALSE(run(room->changeScene(sceneOf(refusal.target))).error) << refusal.name;
        EXPECT_EQ(scenePatches().size(), before) << refusal.name;
        EXPECT_EQ(model->error(), refusal.error ? std::optional<QString>(text(refusal.error)) : std::nullopt)
            << refusal.name;
        EXPECT_FALSE(model->changingScene()) << refusal.name;
    }
    model->setError(std::nullopt);
    serveHome();
    reopen();
    ASSERT_FALSE(run(room->changeScene(stranger)).error);
    EXPECT_TRUE(scenePatches().isEmpty()) << "a scene outside the pack";
}

TEST_F(RoomSceneTest, AFailedMoveReopensTheRoomAsTheServiceHasIt)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool staged;
    };
    const QList<Case> cases = {
        {"the write is refused", [&] { served->writeStatus = 503; }, false},
        {"the service reports another scene", [&] { served->follows = false; }, false},
        {"the hand-over fails",
         [&] { playback->adoptFailure = std::make_exception_ptr(PalvineError::invalidResponse()); }, true},
    };
    for (const Case& failure : cases) {
        serveHome();
        playback->adoptFailure = nullptr;
        playback->stagings.clear();
        model->setError(std::nullopt);
        failure.arrange();
        const qsizetype reads = detailReads();
        ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error) << failure.name;
        EXPECT_EQ(model->error(), text("native.roomFailed")) << failure.name;
        EXPECT_GE(detailReads(), reads + 1) << failure.name << ": the room is read again";
        EXPECT_EQ(model->detail()->pet.sceneId, served->room) << failure.name;
        EXPECT_EQ(playback->stagings.size(), failure.staged ? 1 : 0) << failure.name << ": nothing fetched";
        EXPECT_FALSE(model->changingScene()) << failure.name;
    }
}

TEST_F(RoomSceneTest, AStageLostDuringTheMoveLeavesTheRoomForLater)
{
    *onFetch = [this] { playback->suspend(); };
    ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error);
    EXPECT_EQ(model->interruptedScene(), std::optional<QString>(companionID));
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(playback->calls.join(u',').contains(QStringLiteral("adoptStage")));
    EXPECT_FALSE(model->changingScene());
}

TEST_F(RoomSceneTest, ALookCrossesRoomsThroughItsRoomsBaseLook)
{
    served->look = QStringLiteral("party");
    reopen();
    playback->files.insert(QStringLiteral("look_out"), QUrl(QStringLiteral("file:///clips/look_out.mp4")));
    ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error);
    const QList<QJsonObject> patches = scenePatches();
    ASSERT_EQ(patches.size(), 2);
    EXPECT_EQ(patches[0].value("scene_id").toString(), QStringLiteral("living_room"));
    EXPECT_EQ(patches[0].value("settings").toObject().value("look").toString(), QStringLiteral("base"));
    EXPECT_EQ(patches[1].value("scene_id").toString(), QStringLiteral("moon-night"));
    EXPECT_EQ(model->detail()->pet.sceneId, QStringLiteral("moon-night"));

    // When the first step fails, the second never runs.
    served->room = QStringLiteral("living_room");
    reopen();
    playback->files.insert(QStringLiteral("look_out"), QUrl(QStringLiteral("file:///clips/look_out.mp4")));
    served->writeStatus = 503;
    const qsizetype attempts = scenePatches().size();
    ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error);
    EXPECT_EQ(scenePatches().size(), attempts + 1);
}

TEST_F(RoomSceneTest, EnteringARoomChecksWhereTheCompanionEndsUp)
{
    ASSERT_FALSE(run(room->enterRoom(QStringLiteral("party"))).error) << "the current room by default";
    EXPECT_EQ(model->detail()->pet.settings["look"].string(), QStringLiteral("party"));

    const QString shownRoom = model->detail()->pet.sceneId;
    auto unknown = run(room->enterRoom(QStringLiteral("disco")));
    EXPECT_TRUE(unknown.error);
    EXPECT_EQ(model->detail()->pet.sceneId, shownRoom);

    // Moved from another device: nothing is adopted or written.
    served->room = QStringLiteral("garden");
    served->look = QStringLiteral("base");
    const qsizetype before = scenePatches().size();
    EXPECT_TRUE(run(room->enterRoom(QStringLiteral("base"), QStringLiteral("moon-night"))).error);
    EXPECT_EQ(scenePatches().size(), before);
    EXPECT_EQ(model->detail()->pet.sceneId, shownRoom);

    // A move the service does not follow is reported as not done.
    served->room = shownRoom;
    served->look = QStringLiteral("party");
    served->follows = false;
    EXPECT_TRUE(run(room->enterRoom(QStringLiteral("base"), QStringLiteral("moon-night"))).error);
}

TEST_F(RoomSceneTest, TheNightIsTheLocalDateTheDayBeforeUntilSix)
{
    const struct {
        QDateTime now;
        QDate night;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(5, 59), Qt::LocalTime), QDate(2026, 12, 15)},
        {QDateTime(QDate(2026, 12, 16), QTime(6, 0), Qt::LocalTime), QDate(2026, 12, 16)},
        {QDateTime(QDate(2026, 12, 16), QTime(23, 30), Qt::LocalTime), QDate(2026, 12, 16)},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 10), Qt::LocalTime), QDate(2026, 12, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoomEngine::nightDate(c.now), c.night) << c.now.toString(Qt::ISODate).toStdString();
}

TEST_F(RoomSceneTest, AutomaticNightMovesOncePerNight)
{
    const QString key = QStringLiteral("palvine.mac.night.user_ada.") + companionID;
    struct Case {
        const char* name;
        QTime time;
        bool on;
        std::optional<QString> stored;
        bool moves;
        std::optional<QString> record;
    };
    const QDate day(2026, 12, 16);
    const QList<Case> cases = {
        {"evening", QTime(23, 0), true, std::nullopt, true, QStringLiteral("2026-12-16")},
        {"handled tonight", QTime(23, 0), true, QStringLiteral("2026-12-16"), false, QStringLiteral("2026-12-16")},
        {"last night's record", QTime(23, 0), true, QStringLiteral("2026-12-15"), true, QStringLiteral("2026-12-16")},
        {"early morning", QTime(5, 59), true, std::nullopt, true, QStringLiteral("2026-12-15")},
        {"day time", QTime(6, 0), true, std::nullopt, false, std::nullopt},
        {"switched off", QTime(23, 0), false, std::nullopt, false, std::nullopt},
    };
    for (const Case& night : cases) {
        serveHome();
        reopen();
        defaults->remove(key);
        if (night.stored)
            defaults->setString(key, *night.stored);
        model->setAutoNight(night.on);
        const qsizetype before = scenePatches().size();
        ASSERT_FALSE(run(room->applyAutoNight(QDateTime(day, night.time, Qt::LocalTime))).error) << night.name;
        EXPECT_EQ(scenePatches().size(), before + (night.moves ? 1 : 0)) << night.name;
        EXPECT_EQ(defaults->stringValue(key), night.record) << night.name;
    }

    // Already in the night room: the night is recorded and nothing moves.
    served->room = QStringLiteral("moon-night");
    reopen();
    defaults->remove(key);
    model->setAutoNight(true);
    const qsizetype before = scenePatches().size();
    ASSERT_FALSE(run(room->applyAutoNight(QDateTime(day, QTime(22, 0), Qt::LocalTime))).error);
    EXPECT_EQ(scenePatches().size(), before);
    EXPECT_EQ(defaults->stringValue(key), std::optional<QString>(QStringLiteral("2026-12-16")));
}

TEST_F(RoomSceneTest, GoodnightGoesToTheNightRoomThenSleeps)
{
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    const QString calls = playback->calls.join(u',');
    const qsizetype moved = calls.indexOf(QStringLiteral("adoptStage:night_base"));
    ASSERT_GE(moved, 0) << calls.toStdString();
    EXPECT_GT(calls.indexOf(QStringLiteral("enterNight:")), moved);
    EXPECT_EQ(model->detail()->pet.sceneId, QStringLiteral("moon-night"));

    // A failed move still puts the companion to sleep where it is.
    serveHome();
    reopen();
    served->writeStatus = 503;
    playback->calls.clear();
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    EXPECT_EQ(playback->statusKey, std::optional<QString>(QStringLiteral("native.goodnightRoomFailed")));
    EXPECT_TRUE(playback->calls.join(u',').contains(QStringLiteral("enterNight:")));
}

TEST_F(RoomSceneTest, TheSceneOnStageStaysPinnedWhileTheCacheMakesRoom)
{
    ASSERT_FALSE(run(room->changeScene(sceneOf("night_base"))).error);
    const QUrl nightIdle(QStringLiteral("/media/night/idle.mp4"));
    ASSERT_TRUE(cache->cachedFile(nightIdle));
    // Far more than the cache holds: everything but the pinned file may go.
    for (int i = 0; i < 20; ++i)
        cache->store(QByteArray(100, 'x'), QUrl(QStringLiteral("/media/other/%1.mp4").arg(i)));
    EXPECT_TRUE(cache->cachedFile(nightIdle)) << "the looping file was evicted";

    // Once the stage moves on, the old room's files lose their pin.
    ASSERT_FALSE(run(room->changeScene(sceneOf("living_base"))).error);
    EXPECT_FALSE(media->pinnedFiles().contains(*cache->cachedFile(nightIdle)));
    for (int i = 20; i < 40; ++i)
        cache->store(QByteArray(100, 'x'), QUrl(QStringLiteral("/media/other/%1.mp4").arg(i)));
    EXPECT_FALSE(cache->cachedFile(nightIdle));
    EXPECT_EQ(media->pinnedFiles(), playback->mediaFiles());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomSceneTest, ARestingPointerFetchesTheRoomsIdleLoopAhead)
{
    const QString idle = QStringLiteral("/media/living/idle.mp4");
    // Passing over the card fetches nothing.
    room->hoverCompanion(companionID, true);
    room->hoverCompanion(companionID, false);
    clock->advance(std::chrono::milliseconds(400));
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(downloads->isEmpty());

    room->hoverCompanion(companionID, true);
    clock->advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(spinUntil([&] { return downloads->contains(idle); }));
    EXPECT_EQ(*downloads, QStringList{idle}) << "only the first frame's files";
    ASSERT_TRUE(cache->cachedFile(QUrl(idle)));
    EXPECT_FALSE(media->pinnedFiles().contains(*cache->cachedFile(QUrl(idle)))) << "a prefetch pins nothing";

    // Signed out: nothing is fetched.
    downloads->clear();
    ASSERT_FALSE(run(model->signOut(false)).error);
    room->hoverCompanion(companionID, true);
    clock->advance(std::chrono::milliseconds(400));
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(downloads->isEmpty());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomSceneTest, ANewPackIsSwappedInOnlyWhileTheCompanionStandsIdle)
{
    room->stopRoomDriver();
    const auto refresh = [&] { return run(room->refreshMediaIfDue(model->epoch(), model->selectionEpoch())); };
    const auto detailReadsNow = [&] { return detailReads(); };
    playback->visibleKind = QStringLiteral("idle");

    // Opened less than ten minutes ago: not read again.
    qsizetype reads = detailReadsNow();
    ASSERT_FALSE(refresh().error);
    EXPECT_EQ(detailReadsNow(), reads);

    // The same pack: nothing waits.
    clock->advance(std::chrono::seconds(601));
    ASSERT_FALSE(refresh().error);
    EXPECT_EQ(detailReadsNow(), reads + 1);
    EXPECT_TRUE(playback->stagings.isEmpty());

    // A failed read says so and waits another ten minutes.
    served->readStatus = 503;
    clock->advance(std::chrono::seconds(601));
    ASSERT_FALSE(refresh().error);
    EXPECT_EQ(model->error(), text("native.packRefreshFailed"));
    reads = detailReadsNow();
    served->readStatus = 200;
    ASSERT_FALSE(refresh().error);
    EXPECT_EQ(detailReadsNow(), reads);

    // A new pack waits while another clip plays, then goes in when the idle loop shows.
    served->mediaRevision = QStringLiteral("media_2");
    playback->visibleKind = QStringLiteral("happy");
    clock->advance(std::chrono::seconds(601));
    ASSERT_FALSE(refresh().error);
    EXPECT_TRUE(playback->stagings.isEmpty());
    EXPECT_EQ(model->detail()->mediaRevision, std::optional<QString>(QStringLiteral("media_1")));

    playback->visibleKind = QStringLiteral("idle");
    ASSERT_FALSE(refresh().error);
    ASSERT_EQ(playback->stagings.size(), 1);
    EXPECT_EQ(playback->stagings[0]->calls,
              (QStringList{"beginScene:living_base", "layout:living_base", "loadStaging:living_base"}));
    const QString calls = playback->calls.join(u',');
    EXPECT_GT(calls.lastIndexOf(QStringLiteral("resumeIdle")),
              calls.indexOf(QStringLiteral("adoptStage:living_base:1000")))
        << calls.toStdString();
    EXPECT_EQ(model->detail()->mediaRevision, std::optional<QString>(QStringLiteral("media_2")));
    EXPECT_FALSE(model->changingScene());
    EXPECT_EQ(media->pinnedFiles(), playback->mediaFiles());

    // Swapped once: the next idle second asks nothing more.
    ASSERT_FALSE(refresh().error);
    EXPECT_EQ(playback->stagings.size(), 1);
}

TEST_F(RoomSceneTest, TheRoomListNamesTheRoomAndReloadsOnlyForTheSelection)
{
    playback->stageLabel = QStringLiteral("Stage label");
    EXPECT_EQ(room->currentRoomID(), std::optional<QString>(QStringLiteral("living_room")));
    EXPECT_EQ(room->currentRoomTitle(), QStringLiteral("Stage label")) << "no list yet: the stage's label";

    // A reload whose task was cancelled is dropped.
    CancellationSource cancelled;
    cancelled.cancel();
    ASSERT_FALSE(run(room->refreshRoomList(cancelled.token())).error);
    EXPECT_TRUE(room->roomList().rooms.isEmpty());

    ASSERT_FALSE(run(room->refreshRoomList()).error);
    QStringList ids;
    for (const NativeRoomList::Room& listed : room->roomList().rooms)
        ids << listed.id;
    EXPECT_TRUE(ids.contains(QStringLiteral("living_room")) && ids.contains(QStringLiteral("moon-night")))
        << ids.join(u',').toStdString();
    const QString name = room->roomList().names.value(QStringLiteral("living_room"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(room->currentRoomTitle(), name);

    QSignalSpy changes(model.get(), &MacAppModel::changed);
    ASSERT_FALSE(run(room->refreshRoomList()).error);
    EXPECT_EQ(changes.count(), 0) << "an identical list is no change";
}

TEST_F(RoomSceneTest, ElsewhereMovesComeFromTheGuideAndNeverLeadHome)
{
    served->nightKinds = {QStringLiteral("stretch")};
    reopen();
    ASSERT_FALSE(run(room->refreshRoomList()).error);
    ASSERT_FALSE(run(room->refreshElsewhereMoves()).error);
    QStringList moves;
    for (const NativeReplyBody::Elsewhere& move : room->elsewhereMoves())
        moves << move.id();
    // "look_in" is filmed only in the living room's party look: the room the companion lives in.
    EXPECT_EQ(moves, QStringList{QStringLiteral("walk.moon-night.stretch")});

    // The clip is gone from the night room: no stale move is left.
    serveHome();
    reopen();
    ASSERT_FALSE(run(room->refreshElsewhereMoves()).error);
    EXPECT_TRUE(room->elsewhereMoves().isEmpty());
}

TEST_F(RoomSceneTest, AnActivityMovesToTheRoomAndPlaysTheKindThere)
{
    served->nightKinds = {QStringLiteral("stretch")};
    reopen();
    // A room the pack has no base look for: nothing happens.
    ASSERT_FALSE(run(room->playActivity(QStringLiteral("stretch"), QStringLiteral("attic"), owner)).error);
    EXPECT_TRUE(scenePatches().isEmpty());

    ASSERT_FALSE(run(room->playActivity(QStringLiteral("stretch"), QStringLiteral("moon-night"), owner)).error);
    EXPECT_EQ(model->detail()->pet.sceneId, QStringLiteral("moon-night"));
    const auto stretches = std::count_if(playback->plays.cbegin(), playback->plays.cend(), [](const auto& play) {
        return play.kind == QLatin1String("stretch") && play.options.priority == 2;
    });
    EXPECT_EQ(stretches, 1);
    EXPECT_FALSE(room->reactionNotice());
    EXPECT_FALSE(model->error());

    // Another window takes the stage during the move: the activity ends without a word.
    serveHome();
    reopen();
    playback->plays.clear();
    playback->duringAdopt = [&] { playback->claim(QUuid::createUuid(), false); };
    ASSERT_FALSE(run(room->playActivity(QStringLiteral("stretch"), QStringLiteral("moon-night"), owner)).error);
    EXPECT_TRUE(playback->plays.isEmpty());
    EXPECT_FALSE(room->reactionNotice());
    EXPECT_FALSE(model->error());
}

TEST_F(RoomSceneTest, AnActivityWaitsForItsFootageThenSaysItHasNotLoaded)
{
    const QString kind = QStringLiteral("stretch");
    auto activity = start(room->playActivity(kind, QStringLiteral("moon-night"), owner));
    ASSERT_TRUE(spinUntil([&] { return room->reactionNotice().has_value() || activity->finished; }));
    EXPECT_EQ(room->reactionNotice(), std::optional<QString>(text("play.preparing")));
    for (int step = 0; step < 169 && !activity->finished; ++step) {
        clock->advance(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(activity->finished) << "about 17 s of waiting";
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(spinUntil([&] { return activity->finished; }));
    EXPECT_EQ(model->error(), std::optional<QString>(text("shell.this_action_has_not_loaded_yet")));
    EXPECT_FALSE(room->reactionNotice());
    EXPECT_TRUE(std::none_of(playback->plays.cbegin(), playback->plays.cend(),
                             [&](const auto& play) { return play.kind == kind; }));

    // Leaving the room during the wait abandons the activity silently.
    model->setError(std::nullopt);
    serveHome();
    reopen();
    auto left = start(room->playActivity(kind, QStringLiteral("moon-night"), owner));
    ASSERT_TRUE(spinUntil([&] { return room->reactionNotice().has_value() || left->finished; }));
    serveHome();
    ASSERT_FALSE(run(room->changeScene(sceneOf("living_base"))).error);
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(spinUntil([&] { return left->finished; }));
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(room->reactionNotice());
}

TEST_F(RoomSceneTest, TheRadioGetsTheOpenCompanionsSongsRoomAndAmbience)
{
    served->livingAmbience = QStringLiteral("https://media.example/rain.mp3");
    reopen();
    const QString songsPath = QStringLiteral("/api/native/v1/companions/{id}/life/songs/options");
    service().route("GET", songsPath, localservice::Answer::json(200, R"({"songs":[
                        {"id":"s1","title":"One","url":"https://media.example/1.mp3","status":"complete"},
                        {"id":"s2","title":"Two","url":"","status":"complete"},
                        {"id":"s3","title":"Three","url":"https://media.example/3.mp3","status":"processing"}]})"));
    ASSERT_FALSE(run(room->syncRadioCompanion()).error);
    const auto asked = requestsTo(QStringLiteral("/life/songs/options"), "GET");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("scene")), std::optional<QString>(QStringLiteral("living_base")));
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("locale")), std::optional<QString>(NativeCopy::locale()));

    NativeRadio& radio = room->radio();
    ASSERT_TRUE(radio.companion());
    EXPECT_EQ(radio.companion()->name, model->detail()->pet.name);
    EXPECT_EQ(radio.companion()->roomName, room->currentRoomTitle());
    EXPECT_EQ(radio.companion()->ambience, std::optional<QString>(served->livingAmbience));
    EXPECT_EQ(radio.companion()->songs, (QList<NativeRadio::Song>{{QStringLiteral("s1"), QStringLiteral("One"),
                                                                   QStringLiteral("https://media.example/1.mp3")}}));
    EXPECT_FALSE(radio.companion()->memorial);
    EXPECT_EQ(room->radioPetID(), std::optional<QString>(companionID));
    EXPECT_EQ(radio.account(), std::optional<QString>(model->user()->id));

    // The same companion again keeps what the person chose; a failing songs request leaves the room.
    radio.selectSong(0);
    ASSERT_FALSE(run(room->syncRadioCompanion()).error);
    EXPECT_EQ(radio.selectedSong(), std::optional<int>(0));
    service().route("GET", songsPath, localservice::Answer::json(503, R"({"error":"unavailable"})"));
    ASSERT_FALSE(run(room->syncRadioCompanion()).error);
    ASSERT_TRUE(radio.companion());
    EXPECT_TRUE(radio.companion()->songs.isEmpty());
    EXPECT_EQ(radio.companion()->ambience, std::optional<QString>(served->livingAmbience));
    EXPECT_FALSE(radio.selectedSong()) << "the chosen song is gone";
}

} // namespace
} // namespace palvine::test
