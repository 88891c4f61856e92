#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Clips/MediaRefreshMoment.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "PalvineModels/Meeting/NativeFirstMeeting.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/Checks/EngineAnswerCheck.h"
#include "tests/PalvineRuntime/EngineScriptFixture.h"

#include <QRegularExpression>
#include <QSet>

using namespace palvine;
using namespace palvine::test;

namespace {

const QString A = QStringLiteral("11111111-2222-3333-4444-555555555555");

CompanionEngineOutput output(const JSONValue& answer)
{
    return coding::decode<CompanionEngineOutput>(answer, coding::propertyNames);
}

JSONValue object(std::initializer_list<std::pair<const char*, JSONValue>> members)
{
    JSONValue::Object o;
    for (const auto& [key, value] : members)
        o.insert(QString::fromLatin1(key), value);
    return JSONValue(o);
}

QString moodOf(const JSONValue& answer)
{
    return answer[QStringLiteral("state")][QStringLiteral("mood")].string();
}

} // namespace

TEST_F(EngineScript, BootstrapAnswersTheStateAndDisposeForgetsTheInstance)
{
    const JSONValue state = bootstrap(A, 7, QStringLiteral("human@1"), 62);
    EXPECT_EQ(state[QStringLiteral("affection")].number(), 62);
    EXPECT_EQ(state[QStringLiteral("mood")].kind(), JSONValue::Kind::string);
    EXPECT_EQ(state[QStringLiteral("energy")].kind(), JSONValue::Kind::number);
    EXPECT_TRUE(state.object().contains(QStringLiteral("lastInteractionAt")));
    EXPECT_EQ(EngineAnswerCheck::affection(state), 62.0);

    // The very first start disposes an identifier that was never bootstrapped.
    EXPECT_EQ(ask(QStringLiteral("dispose"), object({{"id", JSONValue(QStringLiteral("never-started"))}})),
              QStringLiteral("{}"));
    ask(QStringLiteral("dispose"), object({{"id", JSONValue(A)}}));
    EXPECT_THROW(tickAt(A, t0, 12), PalvineError);
}

TEST_F(EngineScript, AffordancesOfferActionsWhoseClipsAreReadyInTheScene)
{
    const struct {
        const char* kit;
        const char* scene;
        QStringList ids;
    } cases[] = {
        {"human@1", "s1", {QStringLiteral("wave"), QStringLiteral("dance"), QStringLiteral("nap")}},
        {"dog", "s1", {QStringLiteral("nap")}},
        {"human", "s2", {QStringLiteral("jump")}},
        {"human", "nowhere", {}},
    };
    for (const auto& c : cases) {
        const QString answer =
            ask(QStringLiteral("affordances"), object({{"kit", JSONValue(QString::fromLatin1(c.kit))},
                                                       {"pack", wirePack()},
                                                       {"sceneId", JSONValue(QString::fromLatin1(c.scene))}}));
        const auto actions = coding::decode<QList<CompanionAction>>(answer.toUtf8(), coding::propertyNames);
        QStringList ids;
        for (const CompanionAction& action : actions) {
            ids << action.id;
            EXPECT_FALSE(action.icon.isEmpty());
            for (const QString& language : NativeCopy::supportedLanguages())
                EXPECT_NE(NativeCopy::text(action.label, language), action.label) << action.label.toStdString();
        }
        EXPECT_EQ(ids, c.ids) << c.kit << " " << c.scene;
    }
}

TEST_F(EngineScript, DispatchAnswersEveryEventWithTheState)
{
    bootstrap(A);
    const struct {
        const char* event;
        std::optional<double> delta;
        double affection;
    } cases[] = {
        {R"({"type":"tick","at":1.8e12,"dtMs":1000,"hour":10})", std::nullopt, 62},
        {R"({"type":"interact","at":1.8e12})", std::nullopt, 62.2},
        {R"({"type":"affect","delta":5,"at":1.8e12})", 5.0, 67.2},
        {R"({"type":"affect","delta":1e9,"at":1.8e12})", 10.0, 77.2},
        {R"({"type":"clip_end","kind":"wave","at":1.8e12})", std::nullopt, 77.2},
        {R"({"type":"something_new"})", std::nullopt, 77.2},
    };
    for (const auto& c : cases) {
        const CompanionEngineOutput out = output(event(A, json(c.event)));
        EXPECT_EQ(out.affectionDelta, c.delta) << c.event;
        EXPECT_EQ(EngineAnswerCheck::affection(out.state), c.affection) << c.event;
    }
}

TEST_F(EngineScript, MoodDriftsWithTheTimeOfDayAndInteraction)
{
    bootstrap(A);
    EXPECT_EQ(moodOf(tickAt(A, t0, 2)), QStringLiteral("calm"));
    EXPECT_EQ(moodOf(tickAt(A, t0 + 660e3, 2)), QStringLiteral("sleepy")); // night, nobody around
    event(A, object({{"type", JSONValue(QStringLiteral("interact"))}, {"at", JSONValue(t0 + 700e3)}}));
    const QString awake = moodOf(tickAt(A, t0 + 701e3, 10));
    EXPECT_TRUE(awake == QStringLiteral("happy") || awake == QStringLiteral("playful")) << awake.toStdString();
    EXPECT_EQ(moodOf(tickAt(A, t0 + 5 * 3600e3, 15)), QStringLiteral("lonely"));
    // Long alone, the companion says so once when the mood turns, not every second.
    const QString C = QStringLiteral("C");
    bootstrap(C);
    tickAt(C, t0, 15);
    int lonelyLines = 0;
    for (int m = 1; m <= 300; ++m) {
        const CompanionEngineOutput out = output(tickAt(C, t0 + m * 60e3, 15));
        if (out.line && out.line->startsWith(QStringLiteral("lines.idle.lonely.")))
            ++lonelyLines;
    }
    EXPECT_EQ(lonelyLines, 1);

    // An hour of night ticks tires the companion more than an hour of morning ticks.
    const QString B = QStringLiteral("B");
    bootstrap(B);
    double night = 0, morning = 0;
    for (int s = 0; s < 3600; ++s)
        night = tickAt(A, t0 + 6 * 3600e3 + s * 1000, 1)[QStringLiteral("state")][QStringLiteral("energy")].number();
    for (int s = 0; s < 3600; ++s)
        morning = tickAt(B, t0 + s * 1000, 10)[QStringLiteral("state")][QStringLiteral("energy")].number();
    EXPECT_LT(night, 40);
    EXPECT_GT(morning, 75);
}

TEST_F(EngineScript, IdleClipsVaryAndStayAmongTheReadyKinds)
{
    bootstrap(A);
    QStringList clips;
    for (int s = 0; s < 600; ++s) {
        const CompanionEngineOutput out = output(tickAt(A, t0 + s * 1000, 11));
        if (out.clip) {
            EXPECT_EQ(out.clip->priority, 0);
            EXPECT_TRUE(loadedKinds().contains(out.clip->kind)) << out.clip->kind.toStdString();
            if (!clips.isEmpty()) {
                EXPECT_NE(out.clip->kind, clips.last());
            }
            clips << out.clip->kind;
        }
    }
    EXPECT_GE(clips.size(), 10);
    EXPECT_GE(QSet<QString>(clips.begin(), clips.end()).size(), 2);
}

TEST_F(EngineScript, OneSeedGivesTheSameCompanionEveryTime)
{
    QStringList first, second, other;
    for (const auto& [list, seed] : {std::pair{&first, 99.0}, std::pair{&second, 99.0}, std::pair{&other, 5.0}}) {
        const QString id = QStringLiteral("seed-") + QString::number(list == &first ? 1 : list == &second ? 2 : 3);
        bootstrap(id, seed);
        for (int s = 0; s < 300; ++s) {
            *list << ask(QStringLiteral("dispatch"),
                         object({{"id", JSONValue(id)},
                                 {"event", object({{"type", JSONValue(QStringLiteral("tick"))},
                                                   {"at", JSONValue(t0 + s * 1000)},
                                                   {"dtMs", JSONValue(1000)},
                                                   {"hour", JSONValue(14)}})},
                                 {"loadedKinds", loaded()}}));
            if (s % 30 == 0)
                *list << ask(QStringLiteral("touch"),
                             touchInput(id, samples({{0, 0}, {1, 0}}, 100), 0.4, 0.45, t0 + s * 1000));
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(EngineScript, TouchesAreClassifiedAndLandOnTheirZone)
{
    const struct {
        QList<QPointF> path;
        double durationMs;
        double u, v;
        const char* guideZone;
        const char* gesture;
        const char* zone;
    } cases[] = {
        {{{0, 0}, {1, 1}}, 120, 0.5, 0.1, "", "tap", "head"},
        {{{0, 0}, {15, 0}, {30, 0}}, 150, 0.5, 0.1, "", "stroke", "head"},
        {{{0, 0}, {0, 0}}, 1250, 0.15, 0.65, "", "hold", "hand"},
        {{{0, 0}, {12, 0}, {0, 0}, {12, 0}, {0, 0}}, 600, 0.4, 0.45, "", "tickle", "cheek"}, // smallest box
        {{{0, 0}, {1, 0}}, 100, 0.32, 0.3, "", "tap", "face"},
        {{{0, 0}, {1, 0}}, 100, 0.9, 0.9, "", "tap", ""},
        {{{0, 0}, {1, 0}}, 100, 0.9, 0.9, "hand", "tap", "hand"}, // a named touch aims at its zone
        {{{0, 0}}, 0, 0.5, 0.1, "", "tap", "head"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("touch-") + QString::number(n++);
        bootstrap(id);
        const JSONValue answer =
            askJSON(QStringLiteral("touch"),
                    touchInput(id, samples(c.path, c.durationMs), c.u, c.v, t0, QString::fromLatin1(c.guideZone)));
        const CompanionEngineOutput out = output(answer);
        ASSERT_TRUE(out.touch) << n;
        EXPECT_EQ(out.touch->gesture, QString::fromLatin1(c.gesture)) << n;
        EXPECT_EQ(out.touch->zone, QString::fromLatin1(c.zone)) << n;
        ASSERT_TRUE(out.affectionDelta);
        EXPECT_GT(*out.affectionDelta, 0);
        ASSERT_TRUE(out.clip) << n;
        EXPECT_EQ(out.clip->priority, 1);
        EXPECT_TRUE(loadedKinds().contains(out.clip->kind));
        EXPECT_TRUE(EngineAnswerCheck::affection(out.state));
    }
    bootstrap(A);
    const CompanionEngineOutput stroke =
        output(askJSON(QStringLiteral("touch"), touchInput(A, samples({{0, 0}, {30, 0}}, 150), 0.5, 0.1, t0)));
    EXPECT_EQ(stroke.clip->kind, QStringLiteral("touch_head_stroke"));
    // The first touch of a zone on a day always says something.
    ASSERT_TRUE(stroke.line);
    EXPECT_TRUE(stroke.line->startsWith(QStringLiteral("lines.touch.")));
    // A scene without zones: no zone, still an answer.
    const CompanionEngineOutput bare =
        output(askJSON(QStringLiteral("touch"),
                       touchInput(A, samples({{0, 0}, {1, 0}}, 100), 0.5, 0.5, t0 + 1000, QString(), json("{}"))));
    EXPECT_EQ(bare.touch->zone, QString());
}

TEST_F(EngineScript, PesteringAnnoysTheCompanionForAWhile)
{
    bootstrap(A);
    CompanionEngineOutput last;
    for (int i = 0; i < 10; ++i)
        last = output(tap(A, 0.5, 0.1, t0 + i * 500));
    EXPECT_EQ(last.state[QStringLiteral("mood")].string(), QStringLiteral("annoyed"));
    EXPECT_LT(*last.affectionDelta, 0);
    EXPECT_EQ(last.clip->kind, QStringLiteral("annoyed"));
    ASSERT_TRUE(last.line);
    EXPECT_TRUE(last.line->startsWith(QStringLiteral("lines.touch.annoyed.")));
    // A minute and a half later it has calmed down.
    const CompanionEngineOutput later = output(tickAt(A, t0 + 95000, 12));
    EXPECT_NE(later.state[QStringLiteral("mood")].string(), QStringLiteral("annoyed"));
}

TEST_F(EngineScript, LinesFitTheKindOfCompanion)
{
    const struct {
        const char* kit;
        const char* prefix;
    } cases[] = {
        {"human@1", "lines.touch.head."}, {"human_memorial", "lines.touch.memorial."}, {"dog@2", "lines.pet."}};
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.kit);
        bootstrap(id, 3, id);
        const CompanionEngineOutput first = output(tap(id, 0.5, 0.1, t0)); // first touch of the day on the head
        ASSERT_TRUE(first.line) << c.kit;
        EXPECT_TRUE(first.line->startsWith(QString::fromLatin1(c.prefix))) << first.line->toStdString();
    }
    // A memorial companion is never annoyed, however often it is touched.
    CompanionEngineOutput last;
    for (int i = 1; i < 12; ++i)
        last = output(tap(QStringLiteral("human_memorial"), 0.5, 0.1, t0 + i * 300));
    EXPECT_NE(last.state[QStringLiteral("mood")].string(), QStringLiteral("annoyed"));
    EXPECT_GT(*last.affectionDelta, 0);
}

TEST_F(EngineScript, ZoneAtAnswersTheZoneNameOrNull)
{
    bootstrap(A);
    const auto zoneAt = [&](double u, double v) {
        return ask(QStringLiteral("zoneAt"), object({{"id", JSONValue(A)},
                                                     {"u", JSONValue(u)},
                                                     {"v", JSONValue(v)},
                                                     {"zones", zones()},
                                                     {"pose", JSONValue(QStringLiteral("hub"))}}));
    };
    EXPECT_EQ(zoneAt(0.4, 0.45), QStringLiteral("\"cheek\""));
    EXPECT_EQ(zoneAt(0.9, 0.9), QStringLiteral("null"));
}

TEST_F(EngineScript, ActionPlaysTheActionsClip)
{
    bootstrap(A);
    const auto act = [&](const char* actionId) {
        return output(askJSON(QStringLiteral("action"), object({{"id", JSONValue(A)},
                                                                {"kit", JSONValue(QStringLiteral("human@1"))},
                                                                {"pack", wirePack()},
                                                                {"sceneId", JSONValue(QStringLiteral("s1"))},
                                                                {"actionId", JSONValue(QString::fromLatin1(actionId))},
                                                                {"loadedKinds", loaded()},
                                                                {"at", JSONValue(t0 + 0.25)},
                                                                {"hour", JSONValue(0)}})));
    };
    const CompanionEngineOutput wave = act("wave");
    ASSERT_TRUE(wave.clip);
    EXPECT_EQ(wave.clip->kind, QStringLiteral("wave"));
    EXPECT_EQ(wave.clip->priority, 1);
    const CompanionEngineOutput unknown = act("fly");
    EXPECT_FALSE(unknown.clip);
    EXPECT_TRUE(EngineAnswerCheck::affection(unknown.state));
}

TEST_F(EngineScript, QueueOrdersClipsAndReportsTheTouchStateOnce)
{
    bootstrap(A);
    // Read as the room engine reads a queue answer: only members of the right type count.
    JSONValue answer = queue(A, QStringLiteral("request"), QStringLiteral("wave"), 1.9, t0);
    EXPECT_EQ(answer[QStringLiteral("kind")].string(), QStringLiteral("wave"));
    EXPECT_EQ(answer[QStringLiteral("priority")].number(), 1);

    queue(A, QStringLiteral("started"), QStringLiteral("wave"), 1, t0);
    answer = queue(A, QStringLiteral("request"), QStringLiteral("happy"), 0, t0 + 100);
    EXPECT_EQ(answer[QStringLiteral("pending")].string(), QStringLiteral("happy"));
    EXPECT_FALSE(answer.object().contains(QStringLiteral("kind")));
    answer = queue(A, QStringLiteral("ended"), QStringLiteral("wave"), 0, t0 + 3000);
    EXPECT_EQ(answer[QStringLiteral("kind")].string(), QStringLiteral("happy"));

    answer = queue(A, QStringLiteral("request"), QStringLiteral("not_filmed_yet"), 0, t0 + 3100);
    EXPECT_EQ(answer[QStringLiteral("pending")].string(), QStringLiteral("not_filmed_yet"));
    EXPECT_EQ(queue(A, QStringLiteral("clear"), QStringLiteral("idle"), 0, t0 + 3200), json("{}"));
    EXPECT_EQ(queue(QStringLiteral("unknown"), QStringLiteral("clear"), QStringLiteral("idle"), 0, t0), json("{}"));

    tap(A, 0.5, 0.1, t0 + 4000);
    answer = queue(A, QStringLiteral("started"), QStringLiteral("happy"), 1, t0 + 4100);
    const JSONValue touchState = answer[QStringLiteral("touchState")];
    ASSERT_EQ(touchState.kind(), JSONValue::Kind::object);
    EXPECT_EQ(touchState[QStringLiteral("touch_zones_total")][QStringLiteral("head")].number(), 5);
    EXPECT_EQ(EngineAnswerCheck::touchStatePatch(touchState).keys(),
              (QStringList{QStringLiteral("last_seen_at"), QStringLiteral("touch_zones_today"),
                           QStringLiteral("touch_zones_total"), QStringLiteral("touches_day"),
                           QStringLiteral("touches_today")}));
    EXPECT_EQ(answer[QStringLiteral("touchDiscovery")], JSONValue(QStringLiteral("happy")));
    EXPECT_FALSE(queue(A, QStringLiteral("ended"), QStringLiteral("happy"), 0, t0 + 5000)
                     .object()
                     .contains(QStringLiteral("touchState")));
    // The same reaction again is no new discovery.
    tap(A, 0.5, 0.1, t0 + 9000);
    EXPECT_FALSE(queue(A, QStringLiteral("started"), QStringLiteral("happy"), 1, t0 + 9100)
                     .object()
                     .contains(QStringLiteral("touchDiscovery")));
}

TEST_F(EngineScript, DiscoveredKindsSteerTheDiscoveries)
{
    bootstrap(A);
    EXPECT_FALSE(queue(A, QStringLiteral("started"), QStringLiteral("dance"), 0, t0)
                     .object()
                     .contains(QStringLiteral("discovery")));
    ask(QStringLiteral("discoveryState"), object({{"id", JSONValue(A)}, {"discovered", json(R"(["wave"])")}}));
    EXPECT_FALSE(queue(A, QStringLiteral("started"), QStringLiteral("wave"), 0, t0)
                     .object()
                     .contains(QStringLiteral("discovery")));
    EXPECT_EQ(queue(A, QStringLiteral("started"), QStringLiteral("dance"), 0, t0)[QStringLiteral("discovery")],
              JSONValue(QStringLiteral("dance")));
    EXPECT_FALSE(queue(A, QStringLiteral("started"), QStringLiteral("dance"), 0, t0)
                     .object()
                     .contains(QStringLiteral("discovery")));
}

TEST_F(EngineScript, FirstMeetingStoryRunsToItsEnd)
{
    const auto step = [&](const QString& id, const char* operation, double at, const char* entryAt = nullptr) {
        JSONValue::Object input{{QStringLiteral("id"), JSONValue(id)},
                                {QStringLiteral("operation"), JSONValue(QString::fromLatin1(operation))},
                                {QStringLiteral("at"), JSONValue(at)},
                                {QStringLiteral("loadedKinds"), loaded()},
                                {QStringLiteral("discovered"), json("[]")}};
        if (entryAt)
            input.insert(QStringLiteral("entryAt"), JSONValue(QString::fromLatin1(entryAt)));
        return coding::decode<NativeFirstMeeting>(ask(QStringLiteral("meeting"), JSONValue(input)).toUtf8(),
                                                  coding::propertyNames);
    };
    bootstrap(A);
    NativeFirstMeeting m = step(A, "snapshot", t0);
    EXPECT_FALSE(m.active);
    EXPECT_FALSE(m.complete);

    m = step(A, "begin", t0, "2027-01-15T08:00:00Z");
    EXPECT_TRUE(m.active);
    EXPECT_EQ(m.entryAt, QStringLiteral("2027-01-15T08:00:00Z"));
    EXPECT_EQ(m.line, QStringLiteral("lines.meeting.hello"));
    ASSERT_TRUE(m.clip);
    EXPECT_EQ(m.clip->kind, QStringLiteral("wave"));
    EXPECT_EQ(m.greetingPresented, true);
    ASSERT_TRUE(m.state);
    EXPECT_TRUE(EngineAnswerCheck::affection(*m.state));

    EXPECT_FALSE(step(A, "tick", t0 + 3000).line);
    EXPECT_EQ(step(A, "tick", t0 + 9000).line, QStringLiteral("lines.meeting.invite_touch"));
    EXPECT_FALSE(step(A, "tick", t0 + 10000).line); // said once

    EXPECT_EQ(output(tap(A, 0.5, 0.1, t0 + 11000)).line, QStringLiteral("lines.meeting.seen"));
    tap(A, 0.4, 0.45, t0 + 12000);
    tap(A, 0.5, 0.1, t0 + 13000);
    m = step(A, "snapshot", t0 + 14000);
    EXPECT_FALSE(m.active);
    EXPECT_TRUE(m.complete);
    EXPECT_EQ(m.presses, 3);
    EXPECT_EQ(m.touchZones, (QMap<QString, qint64>{{QStringLiteral("cheek"), 1}, {QStringLiteral("head"), 2}}));
    EXPECT_EQ(EngineAnswerCheck::touchZones(m.touchZones), m.touchZones);
    EXPECT_EQ(m.line, QStringLiteral("lines.meeting.complete"));

    // Nobody touches: the story still completes; leaving before any touch leaves it incomplete.
    const QString quiet = QStringLiteral("quiet");
    bootstrap(quiet);
    step(quiet, "begin", t0);
    EXPECT_TRUE(step(quiet, "tick", t0 + 121000).complete);
    const QString gone = QStringLiteral("gone");
    bootstrap(gone);
    step(gone, "begin", t0);
    m = step(gone, "leave", t0 + 2000);
    EXPECT_FALSE(m.active);
    EXPECT_FALSE(m.complete);
}

TEST_F(EngineScript, UpdateProfileAnswersTheState)
{
    bootstrap(A);
    const JSONValue input = object({{"id", JSONValue(A)},
                                    {"kit", JSONValue(QStringLiteral("human@2"))},
                                    {"personality", JSONValue(QStringLiteral("playful"))},
                                    {"interactions", json("[]")}});
    EXPECT_EQ(EngineAnswerCheck::affection(askJSON(QStringLiteral("updateProfile"), input)), 62.0);
    EXPECT_THROW(
        ask(QStringLiteral("updateProfile"), input.setting(QStringLiteral("id"), JSONValue(QStringLiteral("x")))),
        PalvineError);
}

TEST_F(EngineScript, StageIdleForSwapAnswersExactlyTrueOnlyOnAQuietStage)
{
    const struct {
        MediaRefreshMoment moment;
        const char* answer;
    } cases[] = {
        {{std::nullopt, false, false, false, false, false}, "true"},
        {{60000.0, false, false, false, false, false}, "true"},
        {{2000.0, false, false, false, false, false}, "false"},
        {{std::nullopt, true, false, false, false, false}, "false"},
        {{std::nullopt, false, true, false, false, false}, "false"},
        {{std::nullopt, false, false, true, false, false}, "false"},
        {{std::nullopt, false, false, false, true, false}, "false"},
        {{std::nullopt, false, false, false, false, true}, "false"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(finish(m_engine.call(QStringLiteral("stageIdleForSwap"),
                                       QString::fromUtf8(coding::encodeToBytes(c.moment, coding::propertyNames)))),
                  QString::fromLatin1(c.answer));
}

TEST_F(EngineScript, GuideListsHotspotsTouchesStationsAndActionsElsewhere)
{
    const JSONValue guide = askJSON(QStringLiteral("guide"), object({{"kit", JSONValue(QStringLiteral("human@1"))},
                                                                     {"pack", wirePack()},
                                                                     {"scene", JSONValue(QStringLiteral("s1"))},
                                                                     {"pose", JSONValue(QStringLiteral("hub"))},
                                                                     {"loaded", loaded()}}));
    QStringList zonesSeen;
    for (const JSONValue& hotspot : guide[QStringLiteral("hotspots")].array()) {
        zonesSeen << hotspot[QStringLiteral("zone")].string();
        EXPECT_EQ(hotspot[QStringLiteral("box")].array().size(), 4);
        EXPECT_FALSE(hotspot[QStringLiteral("gestures")].array().isEmpty());
    }
    EXPECT_EQ(zonesSeen, (QStringList{QStringLiteral("cheek"), QStringLiteral("face"), QStringLiteral("hand"),
                                      QStringLiteral("head")}));
    bool headStrokeReady = false;
    for (const JSONValue& t : guide[QStringLiteral("touches")].array()) {
        EXPECT_TRUE(QStringList({QStringLiteral("ready"), QStringLiteral("fallback"), QStringLiteral("missing")})
                        .contains(t[QStringLiteral("availability")].string()));
        if (t[QStringLiteral("kind")].string() == QStringLiteral("touch_head_stroke"))
            headStrokeReady = t[QStringLiteral("availability")].string() == QStringLiteral("ready");
    }
    EXPECT_TRUE(headStrokeReady);
    EXPECT_EQ(guide[QStringLiteral("stations")],
              json(R"([{"station":"sofa","rest":"sofa_rest"},{"station":"desk","rest":"desk"}])"));
    // Stations kept as an object keyed by pose read the same way.
    ClientPack byPose = pack();
    byPose.scenes[0].stations = json(R"({"sofa":{"rest":"sofa_rest","zones":{}},"desk":{}})");
    const JSONValue posed = askJSON(QStringLiteral("guide"), object({{"kit", JSONValue(QStringLiteral("human@1"))},
                                                                     {"pack", coding::encode(byPose, coding::wire)},
                                                                     {"scene", JSONValue(QStringLiteral("s1"))},
                                                                     {"pose", JSONValue(QStringLiteral("hub"))},
                                                                     {"loaded", loaded()}}));
    EXPECT_EQ(posed[QStringLiteral("stations")],
              json(R"([{"station":"desk","rest":"desk"},{"station":"sofa","rest":"sofa_rest"}])"));
    bool squatElsewhere = false; // filmed in the gym only, and no action of its own
    for (const JSONValue& a : guide[QStringLiteral("actions")].array()) {
        if (a[QStringLiteral("kind")].string() == QStringLiteral("squat"))
            squatElsewhere = a[QStringLiteral("elsewhere")].string() == QStringLiteral("gym");
        EXPECT_NE(a[QStringLiteral("kind")].string(), QStringLiteral("idle_look"));
    }
    EXPECT_TRUE(squatElsewhere);
    bool jumpElsewhere = false;
    for (const JSONValue& a : guide[QStringLiteral("actions")].array()) {
        if (a[QStringLiteral("kind")].string() == QStringLiteral("jump"))
            jumpElsewhere = a[QStringLiteral("availability")].string() == QStringLiteral("missing") &&
                            a[QStringLiteral("elsewhere")].string() == QStringLiteral("garden");
    }
    EXPECT_TRUE(jumpElsewhere);
}

TEST_F(EngineScript, CutPlansFollowTheClipsInterruptRule)
{
    const auto source = [](const char* interrupt, double played, std::optional<QList<double>> cuts = std::nullopt,
                           bool ended = false) {
        PlaybackCutSource s;
        s.interrupt = QString::fromLatin1(interrupt);
        s.durationMs = 4000;
        s.playedMs = played;
        s.cutPoints = cuts;
        s.ended = ended;
        return s;
    };
    const struct {
        std::optional<PlaybackCutSource> source;
        qint64 priority;
        const char* action;
        std::optional<double> waitMs;
    } cases[] = {
        {std::nullopt, 0, "now", std::nullopt},
        {source("play_through", 4000, std::nullopt, true), 0, "now", std::nullopt},
        {source("cut_points", 1500, QList<double>{1200, 2400}), 1, "wait", 900.0},
        {source("cut_points", 100, QList<double>{3900}), 1, "cut", std::nullopt},
        {source("play_through", 3000), 0, "wait", 1000.0},
        {source("play_through", 100), 0, "later", std::nullopt},
        {source("play_through", 100), 1, "cut", std::nullopt},
        {source("play_through", 100), 9, "cut", std::nullopt},
    };
    for (const auto& c : cases) {
        const PlaybackCutPlan plan = finish(m_engine.cutPlan(c.source, c.priority));
        EXPECT_EQ(plan.action, QString::fromLatin1(c.action));
        EXPECT_EQ(plan.waitMs, c.waitMs) << c.action;
    }
}

TEST_F(EngineScript, WalkSoundAndWorkoutPlansDecode)
{
    const ClientPack p = pack();
    const SceneWalkPlan walk = finish(m_engine.sceneWalkPlan(p.scenes[1], true, false, false));
    EXPECT_FALSE(walk.walk); // the garden has no clip to walk in with
    EXPECT_EQ(walk.dissolveMs, 700);

    ClientClip bark = readyClip(QStringLiteral("bark_happy"));
    bark.motionOnsetMs = 240;
    QList<CompanionSoundCue> cues = finish(m_engine.soundPlan(QStringLiteral("dog@1"), bark, {}));
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues.first().sound, QStringLiteral("bark"));
    EXPECT_EQ(cues.first().atMs, 240);
    EXPECT_TRUE(finish(m_engine.soundPlan(QStringLiteral("human"), bark, {})).isEmpty());
    cues =
        finish(m_engine.soundPlan(QStringLiteral("dog"), bark,
                                  {json(R"({"kind":"bark_happy","sounds":[{"sound":"woof","at_ms":10,"gain":4}]})")}));
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues.first().sound, QStringLiteral("woof"));
    EXPECT_EQ(cues.first().gain, 1.0);

    CompanionDetail detail;
    detail.pet.resolvedKit = QStringLiteral("human@1");
    detail.pack = p;
    const WorkoutCatalog catalog = finish(m_engine.workoutCatalog(
        detail, {JSONValue(QStringLiteral("squat")), json(R"({"kind":"lunge","label":"Lunge"})")}));
    EXPECT_EQ(catalog.family, QStringLiteral("human"));
    ASSERT_TRUE(catalog.gym);
    EXPECT_EQ(catalog.gym->roomId, QStringLiteral("gym"));
    ASSERT_EQ(catalog.moves.size(), 1);
    EXPECT_EQ(catalog.moves.first().kind, QStringLiteral("squat"));
    ASSERT_EQ(catalog.places.size(), 1);
    EXPECT_EQ(catalog.places.first().id, QStringLiteral("s2"));
    EXPECT_EQ(catalog.places.first().loops, QStringList{QStringLiteral("walk")});
    ASSERT_TRUE(catalog.stations.contains(QStringLiteral("bench")));
    EXPECT_EQ(catalog.stations[QStringLiteral("bench")].to, QStringLiteral("bench_on"));
    EXPECT_EQ(catalog.stations[QStringLiteral("bench")].rest, QStringLiteral("bench_rest"));

    const QStringList loops{QStringLiteral("walk"), QStringLiteral("jog")};
    EXPECT_EQ(finish(m_engine.workoutWalkBeat(1.5, loops)).beat, 0);
    const WorkoutWalkBeat beat = finish(m_engine.workoutWalkBeat(32.0, loops));
    EXPECT_EQ(beat.beat, 8);
    EXPECT_TRUE(beat.nextSpot);
    EXPECT_EQ(beat.move, QStringLiteral("walk"));
}

TEST_F(EngineScript, MalformedInputFailsTheCallAndKeepsTheEngine)
{
    bootstrap(A);
    EXPECT_THROW(finish(m_engine.call(QStringLiteral("touch"), QStringLiteral("{not json"))), PalvineError);
    EXPECT_THROW(finish(m_engine.call(QStringLiteral("dispatch"), QStringLiteral("{\"id\":42}"))), PalvineError);
    // Wrong types inside the input read as absent values.
    const CompanionEngineOutput out =
        output(askJSON(QStringLiteral("touch"), object({{"id", JSONValue(A)},
                                                        {"samples", JSONValue(QStringLiteral("x"))},
                                                        {"zones", JSONValue(3)},
                                                        {"u", JSONValue(QStringLiteral("?"))}})));
    EXPECT_EQ(out.touch->gesture, QStringLiteral("tap"));
    EXPECT_EQ(output(tickAt(A, t0, 12)).state[QStringLiteral("affection")].kind(), JSONValue::Kind::number);
}

TEST(EngineScriptTexts, EveryTextKeyOfTheScriptsHasItsFiveLanguages)
{
    QFile fragment(QStringLiteral(":/PalvineModels/native-strings/companion-engine.json"));
    ASSERT_TRUE(fragment.open(QIODevice::ReadOnly));
    const JSONValue table = JSONValue::decode(fragment.readAll());

    QStringList keys;
    for (const char* script : {":/PalvineRuntime/engine.js", ":/PalvineRuntime/life.js"}) {
        QFile file(QString::fromLatin1(script));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        static const QRegularExpression literal(QStringLiteral("\"(lines\\.[a-z_]+\\.[a-z_.0-9]+)\""));
        for (auto it = literal.globalMatch(source); it.hasNext();)
            keys << it.next().captured(1);
    }
    for (const char* id :
         {"wave", "dance", "stretch", "spin", "jump", "sit", "roll_over", "shake_paw", "nap", "blow_kiss", "remember"})
        keys << QStringLiteral("companion.action.") + QString::fromLatin1(id);
    for (const char* id : {"moves", "walk", "touches", "rest", "pet_play"})
        keys << QStringLiteral("scene.value.lines.") + QString::fromLatin1(id);
    EXPECT_GT(keys.size(), 50);
    for (const QString& key : keys) {
        for (const QString& language : NativeCopy::supportedLanguages()) {
            EXPECT_EQ(table[language][key].kind(), JSONValue::Kind::string)
                << key.toStdString() << " " << language.toStdString();
            EXPECT_NE(NativeCopy::text(key, language), key);
        }
    }
}
