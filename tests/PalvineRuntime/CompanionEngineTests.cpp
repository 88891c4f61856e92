#include "PalvineModels/Coding/CodingError.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "tests/PalvineRuntime/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace palvine;
using namespace palvine::test;

namespace {

// Keeps every request and answers what the test put into `answers` for the method.
const QByteArray recorder = R"(
var PalvineNative = {
  seen: {},
  answers: {},
  set: function (text) { var a = JSON.parse(text); this.answers[a.method] = a.answer; return "{}"; },
  last: function (text) { return this.seen[JSON.parse(text).method]; },
  cutPlan: function (t) { this.seen.cutPlan = t; return this.answers.cutPlan; },
  sceneWalkPlan: function (t) { this.seen.sceneWalkPlan = t; return this.answers.sceneWalkPlan; },
  soundPlan: function (t) { this.seen.soundPlan = t; return this.answers.soundPlan; },
  workoutCatalog: function (t) { this.seen.workoutCatalog = t; return this.answers.workoutCatalog; },
  workoutWalkBeat: function (t) { this.seen.workoutWalkBeat = t; return this.answers.workoutWalkBeat; }
};
)";

class CompanionEngineOperations : public testing::Test {
protected:
    void SetUp() override { m_folder.write(QStringLiteral("engine"), recorder); }

    void answer(const char* method, const char* text)
    {
        const JSONValue request(JSONValue::Object{{QStringLiteral("method"), JSONValue(QString::fromLatin1(method))},
                                                  {QStringLiteral("answer"), JSONValue(QString::fromUtf8(text))}});
        finish(m_engine.call(QStringLiteral("set"), request.jsonString()));
    }

    JSONValue sent(const char* method)
    {
        const JSONValue request(JSONValue::Object{{QStringLiteral("method"), JSONValue(QString::fromLatin1(method))}});
        return JSONValue::decode(finish(m_engine.call(QStringLiteral("last"), request.jsonString())).toUtf8());
    }

    ScriptFolder m_folder;
    CompanionEngine m_engine{m_folder.path()};
};

ClientScene sampleScene()
{
    ClientScene scene;
    scene.id = QStringLiteral("s1");
    scene.roomId = QStringLiteral("garden");
    scene.lookId = QStringLiteral("base");
    scene.keyframeUrl = QStringLiteral("https://media.example/k.jpg");
    ClientClip clip;
    clip.kind = QStringLiteral("walk_in");
    clip.status = QStringLiteral("ready");
    clip.seamL1 = 0.5;
    scene.clips = {clip};
    return scene;
}

} // namespace

TEST_F(CompanionEngineOperations, CutPlanClampsThePriorityAndLeavesOutAnAbsentSource)
{
    answer("cutPlan", R"({"action":"wait","waitMs":900,"queued":true})");
    const struct {
        qint64 priority;
        double sent;
    } cases[] = {{7, 2}, {-3, 0}, {1, 1}};
    for (const auto& c : cases) {
        const PlaybackCutPlan plan = finish(m_engine.cutPlan(std::nullopt, c.priority));
        EXPECT_EQ(plan.action, QStringLiteral("wait"));
        EXPECT_EQ(plan.waitMs, 900.0);
        const JSONValue request = sent("cutPlan");
        EXPECT_EQ(request.object().keys(), QStringList{QStringLiteral("priority")});
        EXPECT_EQ(request[QStringLiteral("priority")].number(), c.sent);
    }
    PlaybackCutSource source;
    source.cutPoints = QList<double>{1200, 2400};
    source.durationMs = 4000;
    source.interrupt = QStringLiteral("cut_points");
    source.playedMs = 1500;
    finish(m_engine.cutPlan(source, 1));
    EXPECT_EQ(sent("cutPlan")[QStringLiteral("source")][QStringLiteral("durationMs")].number(), 4000);

    answer("cutPlan", R"({"waitMs":900})");
    EXPECT_THROW(finish(m_engine.cutPlan(std::nullopt, 0)), DecodingError);
}

TEST_F(CompanionEngineOperations, SceneWalkPlanSendsSnakeCaseAndReadsPropertyNames)
{
    answer("sceneWalkPlan", R"({"walk":true,"dissolveMs":300})");
    const SceneWalkPlan plan = finish(m_engine.sceneWalkPlan(sampleScene(), true, false, true));
    EXPECT_TRUE(plan.walk);
    EXPECT_EQ(plan.dissolveMs, 300);
    const JSONValue request = sent("sceneWalkPlan");
    EXPECT_EQ(request[QStringLiteral("exit_ready")], JSONValue(true));
    EXPECT_EQ(request[QStringLiteral("from_empty")], JSONValue(false));
    EXPECT_EQ(request[QStringLiteral("to_empty")], JSONValue(true));
    const JSONValue target = request[QStringLiteral("target")];
    EXPECT_EQ(target[QStringLiteral("room_id")].string(), QStringLiteral("garden"));
    EXPECT_EQ(target[QStringLiteral("look_id")].string(), QStringLiteral("base"));
    EXPECT_EQ(target[QStringLiteral("keyframe_url")].string(), QStringLiteral("https://media.example/k.jpg"));
    EXPECT_EQ(target[QStringLiteral("clips")].array().first()[QStringLiteral("seam_l1")].number(), 0.5);

    answer("sceneWalkPlan", R"({"walk":true,"dissolve_ms":300})");
    EXPECT_THROW(finish(m_engine.sceneWalkPlan(sampleScene(), true, false, false)), DecodingError);
}

TEST_F(CompanionEngineOperations, SoundPlanAcceptsBothKeyForms)
{
    const ClientClip clip = sampleScene().clips.first();
    for (const char* text :
         {R"([{"at_ms":120,"sound":"steps","loop_ms":900}])", R"([{"atMs":120,"sound":"steps","loopMs":900}])"}) {
        answer("soundPlan", text);
        const QList<CompanionSoundCue> cues = finish(m_engine.soundPlan(QStringLiteral("dog"), clip, {}));
        ASSERT_EQ(cues.size(), 1) << text;
        EXPECT_EQ(cues.first().atMs, 120);
        EXPECT_EQ(cues.first().loopMs, 900.0);
    }
    const JSONValue request = sent("soundPlan");
    EXPECT_EQ(request[QStringLiteral("kit")].string(), QStringLiteral("dog"));
    EXPECT_EQ(request[QStringLiteral("clip")][QStringLiteral("kind")].string(), QStringLiteral("walk_in"));
    EXPECT_EQ(request[QStringLiteral("interactions")].array().size(), 0);
}

TEST_F(CompanionEngineOperations, WorkoutCatalogSendsTheKitBasePackAndTemplate)
{
    answer(
        "workoutCatalog",
        R"({"family":"human","trainer_is_quenlia":false,"gym":null,"moves":[],"places":[],"stations":{},"disabled":[]})");
    const struct {
        const char* kit;
        bool withPack;
        const char* templateId;
        const char* sentKit;
    } cases[] = {{"human@2", true, "t-9", "human"}, {"", false, nullptr, ""}, {"cat", false, nullptr, "cat"}};
    for (const auto& c : cases) {
        CompanionDetail detail;
        detail.pet.resolvedKit = QString::fromLatin1(c.kit);
        if (c.templateId) {
            detail.pet.template_ = PetTemplateRef();
            detail.pet.template_->id = QString::fromLatin1(c.templateId);
        }
        if (c.withPack) {
            detail.pack = ClientPack();
            detail.pack->mode = QStringLiteral("film");
            detail.pack->scenes = {sampleScene()};
        }
        const WorkoutCatalog catalog = finish(m_engine.workoutCatalog(detail, {JSONValue(QStringLiteral("squat"))}));
        EXPECT_EQ(catalog.family, QStringLiteral("human"));
        const JSONValue request = sent("workoutCatalog");
        EXPECT_EQ(request[QStringLiteral("kit")].string(), QString::fromLatin1(c.sentKit)) << c.kit;
        EXPECT_EQ(request[QStringLiteral("template")].string(), QString::fromLatin1(c.templateId ? c.templateId : ""));
        EXPECT_EQ(request[QStringLiteral("pack")].isNull(), !c.withPack);
        if (c.withPack) {
            EXPECT_EQ(request[QStringLiteral("pack")][QStringLiteral("scenes")]
                          .array()
                          .first()[QStringLiteral("room_id")]
                          .string(),
                      QStringLiteral("garden"));
        }
        EXPECT_EQ(request[QStringLiteral("exercises")], json("[\"squat\"]"));
    }
}

TEST_F(CompanionEngineOperations, WorkoutWalkBeatSendsMilliseconds)
{
    answer("workoutWalkBeat", R"({"beat":3,"next_spot":true,"move":"walk"})");
    const WorkoutWalkBeat beat = finish(m_engine.workoutWalkBeat(1.5, {QStringLiteral("walk")}));
    EXPECT_EQ(beat.beat, 3);
    EXPECT_TRUE(beat.nextSpot);
    EXPECT_EQ(sent("workoutWalkBeat"), json(R"({"elapsedMs":1500,"loops":["walk"]})"));
}
