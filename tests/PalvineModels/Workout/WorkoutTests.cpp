#include "PalvineModels/Workout/WorkoutCatalog.h"
#include "PalvineModels/Workout/WorkoutPlaybackState.h"
#include "PalvineModels/Workout/WorkoutWalkBeat.h"

#include <gtest/gtest.h>
#include <limits>

namespace palvine {

namespace {

using Step = WorkoutPlaybackState::Step;
using Stage = WorkoutPlaybackState::Stage;

ClientClip clip(const QString& kind, std::optional<QString> posture = std::nullopt, const QString& status = "ready",
                std::optional<QString> url = QStringLiteral("https://media.example/clip.mp4"))
{
    ClientClip c;
    c.kind = kind;
    c.status = status;
    c.url = std::move(url);
    c.posture = std::move(posture);
    return c;
}

ClientScene sceneWith(const QString& room, const QList<ClientClip>& clips)
{
    ClientScene s;
    s.id = room + "-base";
    s.roomId = room;
    s.lookId = "base";
    s.clips = clips;
    return s;
}

const QMap<QString, WorkoutStation> kStations{{"bench", WorkoutStation{"bench_on", "bench_off", "bench_rest"}},
                                              {"mat", WorkoutStation{"mat_on", "mat_off", "mat_rest"}}};

WorkoutPlaybackState gym(const QList<ClientClip>& clips, const QStringList& disabled = {})
{
    return WorkoutPlaybackState(sceneWith("home", {}), sceneWith("gym", clips), "gym_rest", kStations, disabled);
}

} // namespace

TEST(WorkoutCatalog, DecodesSnakeOrCamelCaseAndWritesPropertyNames)
{
    const QByteArray camel = R"({"family": "animal", "trainerIsQuenlia": true,
        "moves": [{"kind": "squat", "label": "Squats"}],
        "places": [{"id": "park", "scene": {"id": "p1", "roomId": "park", "lookId": "base", "width": 1, "height": 1,
                    "clips": [{"kind": "walk", "status": "ready", "durationMs": 900}]}, "loops": ["walk"]}],
        "stations": {"bench_press": {"to": "on", "from": "off", "rest": "sit"}}, "disabled": []})";
    const QByteArray snake = R"({"family": "animal", "trainer_is_quenlia": true, "gym": null,
        "moves": [{"kind": "squat", "label": "Squats"}],
        "places": [{"id": "park", "scene": {"id": "p1", "room_id": "park", "look_id": "base", "width": 1, "height": 1,
                    "clips": [{"kind": "walk", "status": "ready", "duration_ms": 900}]}, "loops": ["walk"]}],
        "stations": {"bench_press": {"to": "on", "from": "off", "rest": "sit"}}, "disabled": []})";
    for (const QByteArray& answer : {camel, snake}) {
        const WorkoutCatalog catalog = WorkoutCatalog::fromAnswer(answer);
        EXPECT_TRUE(catalog.trainerIsQuenlia);
        EXPECT_FALSE(catalog.gym);
        EXPECT_EQ(catalog.places.at(0).scene.roomId, "park");
        EXPECT_EQ(catalog.places.at(0).scene.clips.at(0).durationMs, 900);
        ASSERT_TRUE(catalog.stations.contains("bench_press")); // map keys are data, never converted
        const JSONValue written = coding::encode(catalog);
        EXPECT_FALSE(written.object().contains("gym"));
        EXPECT_TRUE(written["trainerIsQuenlia"].boolean());
    }
    EXPECT_THROW(WorkoutCatalog::fromAnswer(QByteArray(camel).replace(R"(, "disabled": [])", "")), DecodingError);
    EXPECT_THROW(WorkoutCatalog::fromAnswer(QByteArray(camel).replace(R"("roomId": "park", )", "")), DecodingError);

    const auto beat = WorkoutWalkBeat::fromAnswer(R"({"beat": 3, "next_spot": true, "move": "jog"})");
    EXPECT_TRUE(beat.nextSpot);
    EXPECT_EQ(beat.beat, 3);
}

TEST(WorkoutCatalog, EngineRequestsCarryTheirKeys)
{
    ClientPack pack;
    pack.mode = "film";
    pack.scenes = {sceneWith("gym", {clip("squat")})};
    const JSONValue sent = JSONValue::decode(
        WorkoutCatalogRequest::make("human@2", pack, "tpl-1", {JSONValue(QStringLiteral("squat"))}).argument());
    EXPECT_EQ(sent["kit"].string(), "human");
    EXPECT_EQ(sent["template"].string(), "tpl-1");
    EXPECT_EQ(sent["pack"]["scenes"].array().at(0)["room_id"].string(), "gym");
    EXPECT_EQ(sent["exercises"].array().size(), 1);
    const JSONValue bare = JSONValue::decode(WorkoutCatalogRequest::make("", std::nullopt, "", {}).argument());
    EXPECT_EQ(bare["kit"].string(), "");
    EXPECT_EQ(bare["pack"].kind(), JSONValue::Kind::null);

    const JSONValue beat = JSONValue::decode(WorkoutWalkBeatRequest::make(1.5, {"walk", "sniff"}).argument());
    EXPECT_EQ(beat["elapsedMs"].number(), 1500);
    EXPECT_EQ(beat["loops"].array().size(), 2);
    EXPECT_THROW(WorkoutWalkBeatRequest::make(std::numeric_limits<double>::infinity(), {}).argument(), EncodingError);
}

TEST(WorkoutPlaybackState, WalksOutAndHome)
{
    WorkoutPlaybackState state = gym({clip("squat")});
    EXPECT_EQ(state.want, "gym_rest");
    EXPECT_EQ(state.next(std::nullopt), Step::hold());
    state.end();
    EXPECT_EQ(state.stage, Stage::going);
    state.arrived();
    EXPECT_EQ(state.stage, Stage::returning);
    EXPECT_EQ(state.next(std::nullopt), Step::home());

    // Seated on a station whose way down is not filmed: it stays until the clip is there.
    WorkoutPlaybackState seated = gym({});
    seated.arrived();
    seated.landed("bench");
    seated.end();
    EXPECT_EQ(seated.next(std::nullopt), Step::hold());
    EXPECT_EQ(seated.next("bench_rest"), Step::hold());
    seated.place.clips.append(clip("bench_off"));
    EXPECT_EQ(seated.next(std::nullopt), Step::bridge("bench_off", "standing"));
    seated.landed("standing");
    EXPECT_EQ(seated.next(std::nullopt), Step::home());
}

TEST(WorkoutPlaybackState, RequestsAndPostureChanges)
{
    const QList<ClientClip> full{clip("squat"),
                                 clip("curl", "bench"),
                                 clip("bench_on"),
                                 clip("bench_off"),
                                 clip("bench_rest", "bench"),
                                 clip("stretch", "mat"),
                                 clip("mat_on"),
                                 clip("mat_off"),
                                 clip("ghost", std::nullopt, "ready", QString())};
    WorkoutPlaybackState state = gym(full, {"squat"});
    state.arrived();

    state.request("squat"); // disabled
    EXPECT_EQ(state.want, "gym_rest");
    state.request("ghost"); // ready, but without a usable address
    EXPECT_EQ(state.want, "gym_rest");
    state.request("curl");
    EXPECT_EQ(state.want, "curl");

    struct Case {
        QString posture;
        std::optional<QString> current;
        Step expected;
    };
    const Case cases[] = {
        {"standing", std::nullopt, Step::bridge("bench_on", "bench")},
        {"bench", std::nullopt, Step::take("curl")},
        {"bench", "curl", Step::hold()},
        {"mat", std::nullopt, Step::bridge("mat_off", "standing")}, // down to standing before the bench
    };
    for (const Case& c : cases) {
        state.landed(c.posture);
        EXPECT_EQ(state.next(c.current), c.expected) << c.posture.toStdString();
    }

    // A station missing one of its three clips is never entered.
    state.landed("standing");
    state.request("stretch");
    EXPECT_EQ(state.next(std::nullopt), Step::hold());

    // "gym_rest" reads the current station's rest clip.
    WorkoutPlaybackState resting = gym(full);
    resting.arrived();
    resting.landed("bench");
    EXPECT_EQ(resting.next(std::nullopt), Step::take("bench_rest"));
    resting.landed("standing");
    EXPECT_EQ(resting.next(std::nullopt), Step::hold()); // no clip of kind "gym_rest"
    resting.end();
    EXPECT_EQ(resting.next(std::nullopt), Step::home());
}

TEST(WorkoutPlaybackState, HopsOnlyAtPlacesWithBothSceneClips)
{
    const QList<ClientClip> hops{clip("exit_scene"), clip("enter_scene"), clip("jog")};
    WorkoutPlaybackState inGym = gym(hops);
    inGym.arrived();
    inGym.nextSpot();
    EXPECT_FALSE(inGym.hopping);

    WorkoutPlaybackState park(sceneWith("home", {}), sceneWith("park", hops), "jog", {}, {});
    park.nextSpot(); // still walking out
    EXPECT_FALSE(park.hopping);
    park.arrived();
    park.nextSpot();
    EXPECT_EQ(park.next("jog"), Step::hop());
    park.hopped();
    EXPECT_EQ(park.next("jog"), Step::hold());
    park.nextSpot();
    park.end();
    EXPECT_FALSE(park.hopping);

    WorkoutPlaybackState halfFilmed(sceneWith("home", {}), sceneWith("park", {clip("exit_scene")}), "jog", {}, {});
    halfFilmed.arrived();
    halfFilmed.nextSpot();
    EXPECT_FALSE(halfFilmed.hopping);
}

TEST(WorkoutScene, TurnsTheRestClipIntoTheOnlyIdleLoop)
{
    const ClientScene scene = sceneWith("gym", {clip("idle"), clip("rest", "mat"), clip("squat"), clip("idle")});
    EXPECT_EQ(workoutScene(scene, std::nullopt).clips.size(), 4);
    EXPECT_EQ(workoutScene(scene, QStringLiteral("missing")).clips.size(), 4);

    ClientScene withTransition = scene;
    withTransition.clips[1].transition = "fade";
    const ClientScene prepared = workoutScene(withTransition, QStringLiteral("rest"));
    ASSERT_EQ(prepared.clips.size(), 3);
    EXPECT_EQ(prepared.clips.at(0).kind, "idle");
    EXPECT_EQ(prepared.clips.at(0).url, withTransition.clips.at(1).url);
    EXPECT_FALSE(prepared.clips.at(0).posture || prepared.clips.at(0).transition);
    EXPECT_EQ(prepared.clips.at(1).kind, "rest");
    EXPECT_EQ(prepared.clips.at(2).kind, "squat");
    EXPECT_EQ(prepared.id, scene.id);

    // An empty address counts here, though it is not filmed for the playback state.
    const ClientScene emptyAddress = sceneWith("gym", {clip("rest", std::nullopt, "ready", QString())});
    EXPECT_EQ(workoutScene(emptyAddress, QStringLiteral("rest")).clips.at(0).kind, "idle");
    const ClientScene noAddress = sceneWith("gym", {clip("rest", std::nullopt, "ready", std::nullopt)});
    EXPECT_EQ(workoutScene(noAddress, QStringLiteral("rest")).clips.at(0).kind, "rest");
}

} // namespace palvine
