#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

const QStringList stageKinds = {
    QStringLiteral("idle"),       QStringLiteral("idle_bounce"), QStringLiteral("idle_play"),
    QStringLiteral("idle_sway"),  QStringLiteral("idle_smile"),  QStringLiteral("idle_look"),
    QStringLiteral("touch_head"), QStringLiteral("happy"),       QStringLiteral("react_tap"),
    QStringLiteral("shake_paw"),
};

// The fixture companion with a filmed pack: one scene of the living room whose head is a touch zone.
QJsonObject filmedDetail(qint64 revision, double affection)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonArray clips;
    for (const QString& kind : stageKinds)
        clips.append(QJsonObject{{"kind", kind}, {"status", "ready"}, {"url", "/media/" + kind + ".mp4"}});
    const QJsonObject scene{{"id", "living_base"},
                            {"room_id", "living_room"},
                            {"look_id", "base"},
                            {"width", 1920},
                            {"height", 1080},
                            {"clips", clips},
                            {"zones", QJsonObject{{"head", QJsonArray{0.3, 0.05, 0.4, 0.3}}}}};
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 1080}, {"height", 1350}}},
                                      {"clips", QJsonArray()},
                                      {"mode", "film"},
                                      {"scenes", QJsonArray{scene}},
                                      {"interactions", QJsonArray()}});
    QJsonObject pet = detail.value("pet").toObject();
    QJsonObject state = pet.value("state").toObject();
    state.insert("affection", affection);
    pet.insert("state", state);
    detail.insert("pet", pet);
    detail.insert("state_revision", double(revision));
    return detail;
}

QList<TouchSample> tap()
{
    return {{100, 50, 0, QStringLiteral("down")}, {100, 50, 90, QStringLiteral("up")}};
}

class RoomEngineTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        Clock::setShared(clock);
        serveStateRevisions(7);
        serveFilmedDetail(42);
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        for (const QString& kind : stageKinds)
            playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind + QStringLiteral(".mp4")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_TRUE(model->engineState());
        ASSERT_TRUE(model->writer());
        room = &model->roomEngine();
        statePatchesAtOpen = statePatches().size();
    }

    void TearDown() override
    {
        model.reset();
        Clock::setShared(nullptr);
        CompanionFixture::TearDown();
    }

    void serveFilmedDetail(double affection)
    {
        const auto revision = stateRevision;
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [revision, affection](const localservice::RecordedRequest&) {
                            return localservice::Answer::json(200, QJsonValue(filmedDetail(*revision, affection)));
                        });
    }

    QList<localservice::RecordedRequest> statePatches() const { return requestsTo(QStringLiteral("/state"), "PATCH"); }
    QList<QJsonObject> patchesSinceOpen() const
    {
        QList<QJsonObject> bodies;
        const auto all = statePatches();
        for (qsizetype i = statePatchesAtOpen; i < all.size(); ++i)
            bodies.append(bodyOf(all[i]));
        return bodies;
    }

    // Lets the driver run its second, then moves the clock one second on.
    void driveSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; })) << "the driver never slept";
            clock->advance(std::chrono::seconds(1));
        }
        ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    }

    void holdStage() { playback->claim(owner, false); }

    // Runs the task, moving the clock on whenever it sleeps.
    template <typename T> Outcome<T> runAdvancing(QCoro::Task<T> task)
    {
        auto outcome = start(std::move(task));
        EXPECT_TRUE(spinUntil([&] {
            if (!outcome->finished && clock->pendingSleeps() > 0)
                clock->advance(std::chrono::milliseconds(100));
            return outcome->finished;
        })) << "the call did not end";
        return *outcome;
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<MacAppModel> model;
    RoomEngine* room = nullptr;
    QUuid owner = QUuid::createUuid();
    qsizetype statePatchesAtOpen = 0;
};

TEST_F(RoomEngineTest, TheDriverTicksOnlyWhileTheCompanionIsIdle)
{
    struct Case {
        const char* name;
        std::function<void(FakeCompanionPlayback&)> busy;
    };
    const QList<Case> cases = {
        {"no owner", [](FakeCompanionPlayback& stage) { stage.releaseOwner(); }},
        {"suspended", [](FakeCompanionPlayback& stage) { stage.suspend(); }},
        {"arrival", [](FakeCompanionPlayback& stage) { stage.arrivalPresenting = true; }},
        {"workout", [](FakeCompanionPlayback& stage) { stage.workout = true; }},
        {"trip away", [](FakeCompanionPlayback& stage) { stage.tripAway = true; }},
        {"trip transition", [](FakeCompanionPlayback& stage) { stage.tripTransition = true; }},
        {"hand-over", [](FakeCompanionPlayback& stage) { stage.handingOver = true; }},
    };
    for (const Case& busyCase : cases) {
        *playback = FakeCompanionPlayback();
        for (const QString& kind : stageKinds)
            playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind));
        holdStage();
        busyCase.busy(*playback);
        driveSeconds(90);
        EXPECT_TRUE(playback->plays.isEmpty()) << busyCase.name;
        EXPECT_TRUE(room->driverRunning()) << busyCase.name;
    }

    *playback = FakeCompanionPlayback();
    for (const QString& kind : stageKinds)
        playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind));
    holdStage();
    driveSeconds(90);
    ASSERT_FALSE(playback->plays.isEmpty()) << "an idle companion gets idle variations";
    for (const auto& play : std::as_const(playback->plays)) {
        EXPECT_TRUE(play.kind.startsWith(QLatin1String("idle_"))) << play.kind.toStdString();
        EXPECT_EQ(play.options.priority, 0);
    }
    EXPECT_FALSE(playback->calls.contains(QStringLiteral("clearScene"))) << "idle clips leave the scene";
}

TEST_F(RoomEngineTest, ANewSelectionEndsTheDriverOfTheOldOne)
{
    holdStage();
    driveSeconds(2);
    const QString firstEngine = model->engineID();
    ASSERT_FALSE(run(model->reloadAndOpenCompanion(QStringLiteral("pet_mochi"))).error);
    EXPECT_NE(model->engineID(), firstEngine);
    EXPECT_TRUE(room->driverRunning()) << "the new opening has its own driver";
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(clock->pendingSleeps(), 1) << "only one driver sleeps";

    // Moving the epochs away without a new start ends the loop at its next head.
    ASSERT_FALSE(run(model->signOut(false)).error);
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 0; }));
}

TEST_F(RoomEngineTest, OneVirtualHourPlaysVariedIdleClipsAndWritesNothing)
{
    holdStage();
    // The stage reports every clip it shows and ends it before the next one.
    int reported = 0;
    for (int minute = 0; minute < 60; ++minute) {
        driveSeconds(60);
        while (reported < playback->plays.size()) {
            const QString kind = playback->plays[reported++].kind;
            ASSERT_FALSE(run(playback->clipStarted(kind, 4000, 0)).error);
            auto next = run(playback->clipEnded(kind));
            ASSERT_FALSE(next.error);
        }
    }
    QSet<QString> kinds;
    for (const auto& play : std::as_const(playback->plays))
        kinds.insert(play.kind);
    EXPECT_GE(playback->plays.size(), 60) << "about one idle variation in half a minute";
    EXPECT_LE(playback->plays.size(), 240);
    EXPECT_GE(kinds.size(), 3) << "the idle clips vary";
    EXPECT_TRUE(patchesSinceOpen().isEmpty()) << "ticks and clip events save nothing";
    EXPECT_FALSE(model->error());
}

TEST_F(RoomEngineTest, EngineOutputPlaysOnlyAWellFormedClipRequestForTheHolder)
{
    struct Case {
        const char* name;
        QByteArray answer;
        std::function<void(FakeCompanionPlayback&)> stage;
        std::optional<QString> plays;
        int priority = 0;
        bool clearsScene = false;
    };
    const auto none = [](FakeCompanionPlayback&) {};
    const QList<Case> cases = {
        {"no clip", R"({"state":{}})", none, std::nullopt},
        {"clip not an object", R"({"clip":"happy"})", none, std::nullopt},
        {"empty clip", R"({"clip":{}})", none, std::nullopt},
        {"kind not text", R"({"clip":{"kind":3}})", none, std::nullopt},
        {"priority as text", R"({"clip":{"kind":"happy","priority":"2"}})", none, QStringLiteral("happy"), 0},
        {"priority 0.9", R"({"clip":{"kind":"happy","priority":0.9}})", none, QStringLiteral("happy"), 0},
        {"priority 1", R"({"clip":{"kind":"happy","priority":1}})", none, QStringLiteral("happy"), 1, true},
        {"a prefix the queue completes", R"({"clip":{"kind":"touch"}})", none, QStringLiteral("touch_head"), 0},
        {"priority too large", R"({"clip":{"kind":"happy","priority":1e300}})", none, std::nullopt},
        {"no holder", R"({"clip":{"kind":"happy"}})", [](FakeCompanionPlayback& s) { s.releaseOwner(); }, std::nullopt},
        {"hand-over", R"({"clip":{"kind":"happy"}})", [](FakeCompanionPlayback& s) { s.handingOver = true; },
         std::nullopt},
    };
    for (const Case& output : cases) {
        playback->plays.clear();
        playback->calls.clear();
        playback->handingOver = false;
        holdStage();
        output.stage(*playback);
        ASSERT_FALSE(run(room->applyEngineOutput(JSONValue::decode(output.answer))).error);
        if (!output.plays) {
            EXPECT_TRUE(playback->plays.isEmpty()) << output.name;
            continue;
        }
        ASSERT_EQ(playback->plays.size(), 1) << output.name;
        EXPECT_EQ(playback->plays[0].kind, *output.plays) << output.name;
        EXPECT_EQ(playback->plays[0].options.priority, output.priority) << output.name;
        EXPECT_EQ(playback->calls.contains(QStringLiteral("clearScene")), output.clearsScene) << output.name;
        // Let the queue forget the clip before the next case.
        ASSERT_FALSE(run(room->reportEngineOperation(QStringLiteral("clear"), QStringLiteral("idle"), 0, 0)).error);
    }
}

TEST_F(RoomEngineTest, ATouchIsAnsweredPlayedAndItsChangesSavedWithOnlyAcceptedKeys)
{
    holdStage();
    auto answer = run(room->touch(tap(), QPointF(0.5, 0.15), QStringLiteral("press-1"), owner));
    ASSERT_FALSE(answer.error);
    ASSERT_TRUE(answer.value && *answer.value);
    const CompanionEngineOutput& output = **answer.value;
    ASSERT_TRUE(output.touch);
    EXPECT_EQ(output.touch->zone, QStringLiteral("head"));
    EXPECT_EQ(output.touch->gesture, QStringLiteral("tap"));
    EXPECT_EQ((*model->engineState())["affection"], JSONValue(43.0));
    ASSERT_EQ(playback->plays.size(), 1);
    EXPECT_EQ(playback->plays[0].kind, QStringLiteral("touch_head"));
    EXPECT_EQ(playback->plays[0].options.priority, 1);
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("clearScene")));

    ASSERT_TRUE(spinUntil([&] { return patchesSinceOpen().size() == 2; }));
    const QList<QJsonObject> patches = patchesSinceOpen();
    // The queue's touch state first (its answer came first), then the affection.
    QStringList touchKeys = patches[0].keys();
    touchKeys.removeAll(QStringLiteral("expected_revision"));
    EXPECT_EQ(touchKeys,
              (QStringList{"last_seen_at", "touch_zones_today", "touch_zones_total", "touches_day", "touches_today"}));
    EXPECT_EQ(patches[0].value("touch_zones_total").toObject().value("head").toInt(), 1);
    QStringList affectionKeys = patches[1].keys();
    affectionKeys.removeAll(QStringLiteral("expected_revision"));
    EXPECT_EQ(affectionKeys, QStringList{"affection"});
    EXPECT_EQ(patches[1].value("affection").toDouble(), 43.0);
    EXPECT_EQ(room->guideTouchCounts().value(QStringLiteral("head")), 1);
    EXPECT_FALSE(model->error());
}

TEST_F(RoomEngineTest, AffectionThatDidNotChangeIsNotWrittenAgain)
{
    serveFilmedDetail(100);
    ASSERT_FALSE(run(model->reloadAndOpenCompanion(QStringLiteral("pet_mochi"))).error);
    statePatchesAtOpen = statePatches().size();
    holdStage();
    auto answer = run(room->touch(tap(), QPointF(0.9, 0.9), QStringLiteral("press-1"), owner));
    ASSERT_TRUE(answer.value && *answer.value);
    EXPECT_EQ((*model->engineState())["affection"], JSONValue(100.0));
    ASSERT_TRUE(spinUntil([&] { return !patchesSinceOpen().isEmpty(); }));
    spinUntil([] { return false; }, 200);
    for (const QJsonObject& patch : patchesSinceOpen())
        EXPECT_FALSE(patch.contains("affection")) << "100 is what the service holds already";
}

TEST_F(RoomEngineTest, TouchesThatCannotBeAnsweredAskNothingAndShowNothing)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const QList<Case> cases = {
        {"another window's stage", [&] { playback->claim(QUuid::createUuid(), false); }},
        {"suspended stage", [&] { playback->claim(owner, true); }},
    };
    for (const Case& touchCase : cases) {
        holdStage();
        touchCase.setUp();
        auto answer = run(room->touch(tap(), QPointF(0.5, 0.15), QStringLiteral("p"), owner));
        ASSERT_FALSE(answer.error);
        EXPECT_FALSE(answer.value && *answer.value) << touchCase.name;
        EXPECT_TRUE(playback->plays.isEmpty()) << touchCase.name;
        EXPECT_FALSE(model->error()) << touchCase.name;
    }
    holdStage();
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(patchesSinceOpen().isEmpty());
    const auto head = run(room->zone(QPointF(0.5, 0.15), owner)).value;
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, std::optional<QString>(QStringLiteral("head")));
    const auto outside = run(room->zone(QPointF(0.9, 0.9), owner)).value;
    ASSERT_TRUE(outside);
    EXPECT_FALSE(*outside) << "no zone there: the engine answers null";
}

TEST_F(RoomEngineTest, ATouchAnsweredForAReplacedEngineAppliesNothing)
{
    holdStage();
    const std::optional<JSONValue> stateBefore = model->engineState();
    auto pending = start(room->touch(tap(), QPointF(0.5, 0.15), QStringLiteral("p"), owner));
    // A new opening replaces the engine instance before the answer is back.
    auto reopening = start(model->reloadAndOpenCompanion(QStringLiteral("pet_mochi")));
    ASSERT_TRUE(spinUntil([&] { return pending->finished && reopening->finished; }));
    EXPECT_FALSE(pending->value && *pending->value);
    EXPECT_TRUE(playback->plays.isEmpty());
    spinUntil([] { return false; }, 200);
    for (const QJsonObject& patch : patchesSinceOpen())
        EXPECT_FALSE(patch.contains("affection"));
}

TEST_F(RoomEngineTest, SavingTurnsEachFailureIntoItsText)
{
    const JSONValue::Object patch{{QStringLiteral("affection"), JSONValue(50.0)}};
    auto saved = run(room->saveRoomState(patch));
    EXPECT_EQ(saved.value, std::optional<bool>(true));
    EXPECT_FALSE(model->error());

    // Another writer moved the revision on: the companion is opened again, then the conflict is shown.
    ++*stateRevision;
    const QString engineBefore = model->engineID();
    saved = run(room->saveRoomState(patch));
    EXPECT_EQ(saved.value, std::optional<bool>(false));
    EXPECT_NE(model->engineID(), engineBefore) << "reopened";
    EXPECT_EQ(model->error(),
              std::optional<QString>(text("shell.this_space_changed_elsewhere_the_latest_state_is_loaded_and_your_")));

    service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                    localservice::Answer::json(500, R"({"error":"down"})"));
    saved = run(room->saveRoomState(patch));
    EXPECT_EQ(saved.value, std::optional<bool>(false));
    EXPECT_EQ(model->error(), std::optional<QString>(text("shell.state_could_not_be_saved_try_again_later")));

    ASSERT_FALSE(run(model->signOut(false)).error);
    saved = run(room->saveRoomState(patch));
    EXPECT_EQ(saved.value, std::optional<bool>(false));
    EXPECT_EQ(model->error(),
              std::optional<QString>(text("shell.room_state_could_not_be_saved_reopen_it_and_try_again")));
}

TEST_F(RoomEngineTest, ClipEventsReachTheQueueAndNameTheNextClip)
{
    holdStage();
    const qint64 epoch = model->epoch();
    const qint64 selection = model->selectionEpoch();
    // "roll_over" is not ready, so the queue holds it; once ready, the end of the playing clip names it.
    auto asked = run(room->reportEngineOperation(QStringLiteral("request"), QStringLiteral("roll_over"), 0, 0));
    ASSERT_TRUE(asked.value);
    EXPECT_FALSE(*asked.value);
    EXPECT_EQ(model->pendingClip(), std::optional<QString>(QStringLiteral("roll_over")));
    playback->files.insert(QStringLiteral("roll_over"), QUrl(QStringLiteral("file:///clips/roll_over")));
    ASSERT_FALSE(run(room->clipStarted(QStringLiteral("idle"), 4000, 0, epoch, selection)).error);

    auto next = run(room->clipEnded(QStringLiteral("idle"), epoch + 1, selection));
    EXPECT_FALSE(next.value && *next.value) << "an old epoch pair asks for nothing";
    next = run(room->clipEnded(QStringLiteral("idle"), epoch, selection));
    ASSERT_TRUE(next.value && *next.value);
    EXPECT_EQ((*next.value)->kind, QStringLiteral("roll_over"));
    EXPECT_EQ((*next.value)->priority, 0);
}

TEST_F(RoomEngineTest, EachOpeningReportsItsVisitOnceWhenAClipStartsOnTheLiveStage)
{
    const qint64 epoch = model->epoch();
    const qint64 selection = model->selectionEpoch();
    // A clip shown before any window holds the stage reports no visit.
    ASSERT_FALSE(run(room->clipStarted(QStringLiteral("idle"), 0, 0, epoch, selection)).error);
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(requestsTo(QStringLiteral("/visits"), "POST").isEmpty());

    holdStage();
    for (int clip = 0; clip < 3; ++clip)
        ASSERT_FALSE(run(room->clipStarted(QStringLiteral("idle"), 4000, 0, epoch, selection)).error);
    ASSERT_TRUE(spinUntil([&] { return model->roomVisit().has_value(); }));
    spinUntil([] { return false; }, 100);
    const auto visits = requestsTo(QStringLiteral("/visits"), "POST");
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(bodyOf(visits[0]),
              (QJsonObject{{"client_request_id", model->roomVisitID().toString(QUuid::WithoutBraces)},
                           {"kind", "entered"},
                           {"presented", true}}));
    EXPECT_EQ(model->roomVisit()->visitId, QStringLiteral("visit_7f3a"));
    EXPECT_FALSE(model->meeting()) << "a companion that has met the user starts no first meeting";
    EXPECT_FALSE(model->visitNotice());
}

TEST_F(RoomEngineTest, AVisitReportThatKeepsFailingBacksOff)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    localservice::Answer::json(503, R"({"error":"busy"})"));
    holdStage();
    const auto visitsAfter = [&](std::chrono::seconds wait) {
        clock->advance(wait);
        ASSERT_FALSE(run(room->recordRoomVisit()).error);
    };
    struct Step {
        std::chrono::seconds wait;
        qsizetype posts;
    };
    const QList<Step> steps = {{std::chrono::seconds(0), 1}, {std::chrono::seconds(1), 1},
                               {std::chrono::seconds(4), 2}, {std::chrono::seconds(5), 2},
                               {std::chrono::seconds(5), 3}, {std::chrono::seconds(19), 3},
                               {std::chrono::seconds(1), 4}};
    for (const Step& step : steps) {
        visitsAfter(step.wait);
        EXPECT_EQ(requestsTo(QStringLiteral("/visits"), "POST").size(), step.posts);
    }
    EXPECT_EQ(model->visitNotice(), std::optional<QString>(text("native.visitFailed")));
    EXPECT_FALSE(model->roomVisit());

    // A new opening reports at once.
    ASSERT_FALSE(run(model->reloadAndOpenCompanion(QStringLiteral("pet_mochi"))).error);
    holdStage();
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/visits"), "POST").size(), 5);
}

TEST_F(RoomEngineTest, AFirstVisitBeginsTheFirstMeetingWithItsGreeting)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    localservice::Answer::json(200, R"({"visit_id":"visit_1","entered_at":"2026-12-18T09:00:00Z",)"
                                                    R"("first_meeting_entry_at":"2026-12-18T09:00:00Z"})"));
    // The service's own greeting has no line: the local one stays.
    service().route("GET", QStringLiteral("/api/companions/{id}/greeting"),
                    localservice::Answer::json(200, R"({"say":"","receipt":"rcpt_1"})"));
    holdStage();
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    ASSERT_TRUE(model->roomVisit());
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/greeting"), "POST").isEmpty(); }));
    ASSERT_TRUE(model->meeting());
    EXPECT_TRUE(model->meeting()->active);
    EXPECT_EQ(model->welcomeLine(), std::optional<QString>(NativeCopy::format(
                                        QStringLiteral("lines.greeting.first_animal"),
                                        {{QStringLiteral("name"), QStringLiteral("Mochi")}}, NativeCopy::locale())));
}

TEST_F(RoomEngineTest, ARoomActionPlaysItsClipAndRecordsTheMoment)
{
    holdStage();
    CompanionAction shake;
    for (const CompanionAction& action : model->availableActions()) {
        if (action.id == QLatin1String("shake_paw"))
            shake = action;
    }
    ASSERT_EQ(shake.requires_, QStringLiteral("shake_paw")) << "the room offers the filmed action";
    ASSERT_FALSE(run(room->performAction(shake, owner)).error);
    ASSERT_EQ(playback->plays.size(), 1);
    EXPECT_EQ(playback->plays[0].kind, QStringLiteral("shake_paw"));
    EXPECT_EQ(playback->plays[0].options.priority, 1);
    EXPECT_FALSE(model->error());
    const QList<QJsonObject> patches = patchesSinceOpen();
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0].value("last_seen_at").toString(), QStringLiteral("2026-12-18T09:00:00Z"));
    const QJsonValue offset = patches[0].value("settings").toObject().value("tz_offset_minutes");
    EXPECT_TRUE(offset.isDouble());
    EXPECT_EQ(offset.toInt(), QDateTime::currentDateTime().offsetFromUtc() / 60);
}

TEST_F(RoomEngineTest, ARefusedRoomActionSaysWhy)
{
    CompanionAction shake;
    shake.id = QStringLiteral("shake_paw");
    shake.requires_ = QStringLiteral("shake_paw");
    CompanionAction renamed = shake;
    renamed.requires_ = QStringLiteral("happy");
    CompanionAction unknown;
    unknown.id = QStringLiteral("dance");
    unknown.requires_ = QStringLiteral("happy");
    struct Case {
        const char* name;
        CompanionAction action;
        std::function<void()> setUp;
        std::optional<QString> error;
    };
    const QList<Case> cases = {
        {"reduce motion", shake, [] { ViewEnvironment::shared().setReduceMotion(true); },
         text("shell.room_actions_rest_while_reduce_motion_is_on")},
        {"another window", shake, [&] { playback->claim(QUuid::createUuid(), false); },
         text("shell.this_action_has_not_loaded_yet")},
        {"not offered", unknown, [] {}, text("shell.this_action_has_not_loaded_yet")},
        {"offered with another clip", renamed, [] {}, text("shell.this_action_has_not_loaded_yet")},
        {"footage missing", shake, [&] { playback->files.remove(QStringLiteral("shake_paw")); },
         text("shell.this_action_has_not_loaded_yet")},
    };
    // The footage wait sleeps on the clock; the driver's own ticks stay out of the count.
    room->stopRoomDriver();
    for (const Case& refusal : cases) {
        holdStage();
        model->setError(std::nullopt);
        refusal.setUp();
        ASSERT_FALSE(runAdvancing(room->performAction(refusal.action, owner)).error);
        ViewEnvironment::shared().setReduceMotion(false);
        playback->files.insert(QStringLiteral("shake_paw"), QUrl(QStringLiteral("file:///clips/shake_paw")));
        EXPECT_EQ(model->error(), refusal.error) << refusal.name;
        EXPECT_TRUE(playback->plays.isEmpty()) << refusal.name;
    }
    EXPECT_TRUE(patchesSinceOpen().isEmpty());
}

TEST_F(RoomEngineTest, AReloadedDetailKeepsTheStageMediaAndFollowsTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
        bool applied;
    };
    const QList<Case> cases = {
        {"another kit", [](QJsonObject& pet) { pet.insert("resolved_kit", "cat"); }, false},
        {"another companion", [](QJsonObject& pet) { pet.insert("id", "pet_other"); }, false},
        {"a new name and settings",
         [](QJsonObject& pet) {
             pet.insert("name", "Mochi II");
             pet.insert("settings", QJsonObject{{"welcome_seen", false}});
         },
         true},
    };
    for (const Case& reload : cases) {
        const auto revision = stateRevision;
        const auto change = reload.change;
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [revision, change](const localservice::RecordedRequest&) {
                            QJsonObject detail = filmedDetail(*revision + 3, 42);
                            QJsonObject pet = detail.value("pet").toObject();
                            change(pet);
                            detail.insert("pet", pet);
                            return localservice::Answer::json(200, QJsonValue(detail));
                        });
        const CompanionDetail before = *model->detail();
        ASSERT_FALSE(run(room->reloadDetail()).error);
        EXPECT_FALSE(model->error()) << reload.name;
        ASSERT_TRUE(model->detail()->pack) << reload.name << ": the stage's media stay";
        if (!reload.applied) {
            EXPECT_EQ(model->detail()->pet.name, before.pet.name) << reload.name;
            EXPECT_EQ(model->detail()->stateRevision, before.stateRevision) << reload.name;
            continue;
        }
        EXPECT_EQ(model->detail()->pet.name, QStringLiteral("Mochi II"));
        EXPECT_EQ(model->detail()->stateRevision, std::optional<qint64>(*stateRevision + 3));
        EXPECT_EQ(model->writer()->revision(), *stateRevision + 3) << "the next write expects the fresh revision";
    }
}

TEST_F(RoomEngineTest, AFreshRevisionKeepsTheWritesAlreadyQueued)
{
    const JSONValue::Object patch{{QStringLiteral("affection"), JSONValue(50.0)}};
    auto save = start(room->saveRoomState(patch));
    auto reload = start(room->reloadDetail());
    ASSERT_TRUE(spinUntil([&] { return save->finished && reload->finished; }));
    EXPECT_EQ(save->value, std::optional<bool>(true));
    EXPECT_FALSE(model->error());
    EXPECT_EQ(patchesSinceOpen().size(), 1);
}

TEST_F(RoomEngineTest, GoodnightPutsTheCompanionToSleepForTheHolderOnly)
{
    playback->claim(QUuid::createUuid(), false);
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    EXPECT_FALSE(playback->nightHolding) << "another window holds the stage";

    holdStage();
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("enterNight:dog")));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking"))) << "the reply stops first";
    EXPECT_FALSE(playback->statusKey);

    playback->nightFailure = std::make_exception_ptr(PalvineError::invalidResponse());
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    EXPECT_EQ(playback->statusKey, std::optional<QString>(QStringLiteral("native.goodnightSleepFailed")));
    playback->statusKey.reset();
    playback->nightFailure = std::make_exception_ptr(CancellationError());
    ASSERT_FALSE(run(room->goodnight(owner)).error);
    EXPECT_FALSE(playback->statusKey) << "a cancelled night shows nothing";
}

TEST_F(RoomEngineTest, MemoriesLoadForTheSelectionThatAskedForThem)
{
    ASSERT_FALSE(run(room->loadMemories()).error);
    EXPECT_FALSE(model->memoriesLoading());
    EXPECT_TRUE(model->memoriesLoaded());
    EXPECT_FALSE(model->memoriesError());
    EXPECT_FALSE(model->memories().isEmpty());

    // A load that ends after another opening clears its busy flag but marks nothing loaded.
    auto late = start(room->loadMemories());
    EXPECT_TRUE(model->memoriesLoading());
    ASSERT_FALSE(run(room->loadMemories()).error);
    auto reopening = start(model->openCompanion(model->companions().first()));
    ASSERT_TRUE(spinUntil([&] { return late->finished && reopening->finished; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/memories"), "GET").size(), 2) << "one load at a time";
    EXPECT_FALSE(model->memoriesLoading());
    EXPECT_FALSE(model->memoriesLoaded());

    service().route("GET", QStringLiteral("/api/companions/{id}/memories"),
                    localservice::Answer::json(500, R"({"error":"down"})"));
    ASSERT_FALSE(run(room->loadMemories()).error);
    EXPECT_TRUE(model->memoriesLoaded()) << "a failed load counts as finished, so the error shows";
    EXPECT_EQ(model->memoriesError(), std::optional<QString>(text("r3.memoryError")));
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomEngineTest, AVisitTellsTheEngineTheDayAndAnEnvelopeOpensWithItsClip)
{
    ASSERT_TRUE(model->meetingExperienceAvailable());
    holdStage();
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    ASSERT_TRUE(model->roomVisit());
    ASSERT_TRUE(spinUntil([&] { return room->meetingExperience().day().has_value(); }));
    EXPECT_EQ(room->meetingExperience().day()->discovered, (QStringList{"feather", "shell"}));

    // Guards: another window, or a kind whose clip has not arrived, play nothing.
    const NativeRareEnvelope envelope{QStringLiteral("env_20240501_b"), QStringLiteral("happy"), false};
    ASSERT_FALSE(run(room->openMeeting(envelope, QUuid::createUuid())).error);
    EXPECT_TRUE(requestsTo(QStringLiteral("/meeting"), "POST").isEmpty());
    playback->files.remove(QStringLiteral("happy"));
    ASSERT_FALSE(run(room->openMeeting(envelope, owner)).error);
    EXPECT_TRUE(playback->plays.isEmpty());
    EXPECT_FALSE(playback->calls.contains(QStringLiteral("clearScene"))) << "the stage is left as it was";
    EXPECT_EQ(room->meetingExperience().notice(), std::optional<QString>(text("native.reactionUnavailable")));

    playback->files.insert(QStringLiteral("happy"), QUrl(QStringLiteral("file:///clips/happy.mp4")));
    const qsizetype dayReads = requestsTo(QStringLiteral("/meeting"), "GET").size();
    ASSERT_FALSE(run(room->openMeeting(envelope, owner)).error);
    ASSERT_FALSE(playback->plays.isEmpty());
    EXPECT_EQ(playback->plays.last().kind, QStringLiteral("happy"));
    EXPECT_EQ(playback->plays.last().options.priority, 2);
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("clearScene")));
    const auto posts = requestsTo(QStringLiteral("/meeting"), "POST");
    ASSERT_GE(posts.size(), 2) << "the opening, then the discovery";
    EXPECT_GT(requestsTo(QStringLiteral("/meeting"), "GET").size(), dayReads) << "the day is read again";
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomEngineTest, AFirstMeetingTakesTheCompanionsOwnGreetingAndPostsItBack)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    localservice::Answer::json(200, R"({"visit_id":"visit_1","entered_at":"2026-12-18T09:00:00Z",)"
                                                    R"("first_meeting_entry_at":"2026-12-18T09:00:00Z"})"));
    service().route("POST", QStringLiteral("/api/companions/{id}/greeting"),
                    localservice::Answer::json(200, R"({"say":"Good evening! I lit the little lamp for you.",)"
                                                    R"("receipt":"rcpt_2f7d9a61","message_id":"msg_greet_01"})"));
    holdStage();
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    const QString line = QStringLiteral("Good evening! I lit the little lamp for you.");
    ASSERT_TRUE(spinUntil([&] { return model->welcomeLine() == std::optional<QString>(line); }));
    ASSERT_TRUE(spinUntil([&] {
        return !model->messages().isEmpty() && model->messages().first().id == QLatin1String("msg_greet_01");
    })) << "the greeting heads the conversation";
    const auto posts = requestsTo(QStringLiteral("/greeting"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(bodyOf(posts[0]).value("receipt").toString(), QStringLiteral("rcpt_2f7d9a61"));
    EXPECT_LT(paths().indexOf(QRegularExpression(QStringLiteral("^GET .*/greeting"))),
              paths().indexOf(QRegularExpression(QStringLiteral("^POST .*/greeting"))));

    // A post that fails says so in the room's notice line.
    service().route("POST", QStringLiteral("/api/companions/{id}/greeting"),
                    localservice::Answer::json(500, R"({"error":"down"})"));
    room->startOpeningGreeting(QStringLiteral("pet_mochi"), model->epoch(), model->selectionEpoch());
    EXPECT_TRUE(spinUntil([&] {
        return model->visitNotice() == std::optional<QString>(text("shell.reply_received_history_could_not_refresh"));
    }));
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomEngineTest, AnActionWaitsForItsFootageWithANotice)
{
    room->stopRoomDriver();
    holdStage();
    CompanionAction shake;
    shake.id = QStringLiteral("shake_paw");
    shake.requires_ = QStringLiteral("shake_paw");
    playback->files.remove(QStringLiteral("shake_paw"));
    auto action = start(room->performAction(shake, owner));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    EXPECT_EQ(room->reactionNotice(), std::optional<QString>(text("play.preparing")));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("loadClips:shake_paw:living_base")));
    for (int step = 0; step < 30; ++step)
        clock->advance(std::chrono::milliseconds(100));
    // The file arrives three seconds in: the action goes on.
    playback->files.insert(QStringLiteral("shake_paw"), QUrl(QStringLiteral("file:///clips/shake_paw")));
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(spinUntil([&] { return action->finished; }));
    EXPECT_FALSE(room->reactionNotice());
    ASSERT_EQ(playback->plays.size(), 1);
    EXPECT_EQ(playback->plays[0].kind, QStringLiteral("shake_paw"));
    EXPECT_FALSE(model->error());
}

} // namespace
} // namespace palvine::test
