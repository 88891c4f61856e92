#pragma once

#include "PalvineModels/Clips/ClientPack.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "tests/PalvineRuntime/RuntimeTestSupport.h"

#include <QPointF>
#include <gtest/gtest.h>

namespace palvine::test {

// The shipped engine script, driven through its host as the application drives it.
class EngineScript : public testing::Test {
protected:
    static constexpr double t0 = 1.8e12; // a fixed "now", milliseconds since 1970

    QString ask(const QString& method, const JSONValue& input)
    {
        return finish(m_engine.call(method, input.jsonString()));
    }
    JSONValue askJSON(const QString& method, const JSONValue& input)
    {
        return JSONValue::decode(ask(method, input).toUtf8());
    }

    JSONValue bootstrap(const QString& id, double seed = 7, const QString& kit = QStringLiteral("human@1"),
                        double affection = 62)
    {
        JSONValue::Object input{
            {QStringLiteral("id"), JSONValue(id)},
            {QStringLiteral("kit"), JSONValue(kit)},
            {QStringLiteral("officialSlug"), JSONValue(QString())},
            {QStringLiteral("interactions"), JSONValue(JSONValue::Array())},
            {QStringLiteral("sceneId"), JSONValue(QStringLiteral("s1"))},
            {QStringLiteral("personality"), JSONValue(QStringLiteral("warm"))},
            {QStringLiteral("seed"), JSONValue(seed)},
            {QStringLiteral("touchState"), json(R"({"touches_day":"","touches_today":0,
                                     "touch_zones_today":{},"touch_zones_total":{"head":4},"last_seen_at":null})")},
            {QStringLiteral("state"), JSONValue(JSONValue::Object{{QStringLiteral("affection"), JSONValue(affection)},
                                                                  {QStringLiteral("annoyedUntil"), JSONValue()}})}};
        return askJSON(QStringLiteral("bootstrap"), JSONValue(input));
    }

    static ClientClip readyClip(const QString& kind)
    {
        ClientClip clip;
        clip.kind = kind;
        clip.status = QStringLiteral("ready");
        clip.url = QStringLiteral("https://media.example/") + kind + QStringLiteral(".mp4");
        clip.durationMs = 3000;
        return clip;
    }

    static QStringList loadedKinds()
    {
        return {QStringLiteral("idle"),      QStringLiteral("idle_look"), QStringLiteral("idle_smile"),
                QStringLiteral("idle_sway"), QStringLiteral("idle_yawn"), QStringLiteral("wave"),
                QStringLiteral("dance"),     QStringLiteral("happy"),     QStringLiteral("touch_head_stroke"),
                QStringLiteral("annoyed"),   QStringLiteral("hug"),       QStringLiteral("sleep")};
    }
    static JSONValue loaded()
    {
        JSONValue::Array kinds;
        for (const QString& kind : loadedKinds())
            kinds.append(JSONValue(kind));
        return JSONValue(kinds);
    }

    // Zone boxes of the home scene: the cheek lies inside the face.
    static JSONValue zones()
    {
        return json(R"({"head":[0.3,0.05,0.4,0.2],"face":[0.3,0.25,0.4,0.3],"cheek":[0.35,0.4,0.1,0.1],
                        "hand":[0.1,0.6,0.1,0.1]})");
    }

    static ClientPack pack()
    {
        ClientPack pack;
        pack.mode = QStringLiteral("film");
        ClientScene home;
        home.id = QStringLiteral("s1");
        home.roomId = QStringLiteral("home");
        home.lookId = QStringLiteral("base");
        for (const QString& kind : loadedKinds())
            home.clips.append(readyClip(kind));
        home.zones = zones();
        home.stations = json(R"([{"station":"sofa","rest":"sofa_rest"},{"id":"desk"},{"rest":"x"}])");
        ClientScene garden;
        garden.id = QStringLiteral("s2");
        garden.roomId = QStringLiteral("garden");
        garden.lookId = QStringLiteral("base");
        garden.clips = {readyClip(QStringLiteral("jump")), readyClip(QStringLiteral("walk"))};
        ClientScene gym;
        gym.id = QStringLiteral("s3");
        gym.roomId = QStringLiteral("gym");
        gym.lookId = QStringLiteral("base");
        ClientClip onto = readyClip(QStringLiteral("bench_on"));
        onto.posture = QStringLiteral("bench");
        onto.transition = QStringLiteral("to");
        ClientClip off = readyClip(QStringLiteral("bench_off"));
        off.posture = QStringLiteral("bench");
        off.transition = QStringLiteral("from");
        ClientClip rest = readyClip(QStringLiteral("bench_rest"));
        rest.posture = QStringLiteral("bench");
        gym.clips = {onto, off, rest, readyClip(QStringLiteral("squat"))};
        pack.scenes = {home, garden, gym};
        return pack;
    }
    static JSONValue wirePack() { return coding::encode(pack(), coding::wire); }

    // A press: `path` points of (x, y) spread evenly over `durationMs`.
    static JSONValue samples(const QList<QPointF>& path, double durationMs)
    {
        JSONValue::Array list;
        for (qsizetype i = 0; i < path.size(); ++i) {
            const QString phase = i == 0 ? QStringLiteral("down")
                                         : (i + 1 == path.size() ? QStringLiteral("up") : QStringLiteral("move"));
            const double t = path.size() > 1 ? durationMs * double(i) / double(path.size() - 1) : 0;
            list.append(JSONValue(JSONValue::Object{{QStringLiteral("x"), JSONValue(path[i].x())},
                                                    {QStringLiteral("y"), JSONValue(path[i].y())},
                                                    {QStringLiteral("t"), JSONValue(5000 + t)},
                                                    {QStringLiteral("phase"), JSONValue(phase)}}));
        }
        return JSONValue(list);
    }

    JSONValue touchInput(const QString& id, const JSONValue& presses, double u, double v, double at,
                         const QString& guideZone = QString(), const JSONValue& sceneZones = zones())
    {
        return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                           {QStringLiteral("pose"), JSONValue(QStringLiteral("hub"))},
                                           {QStringLiteral("samples"), presses},
                                           {QStringLiteral("u"), JSONValue(u)},
                                           {QStringLiteral("v"), JSONValue(v)},
                                           {QStringLiteral("pressId"), JSONValue(QStringLiteral("P-1"))},
                                           {QStringLiteral("zones"), sceneZones},
                                           {QStringLiteral("guideZone"), JSONValue(guideZone)},
                                           {QStringLiteral("loadedKinds"), loaded()},
                                           {QStringLiteral("at"), JSONValue(at)}});
    }

    JSONValue tap(const QString& id, double u, double v, double at)
    {
        return askJSON(QStringLiteral("touch"), touchInput(id, samples({{0, 0}, {1, 0}}, 120), u, v, at));
    }

    JSONValue event(const QString& id, const JSONValue& e)
    {
        return askJSON(QStringLiteral("dispatch"),
                       JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                                   {QStringLiteral("event"), e},
                                                   {QStringLiteral("loadedKinds"), loaded()}}));
    }
    JSONValue tickAt(const QString& id, double at, int hour)
    {
        return event(id, JSONValue(JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("tick"))},
                                                     {QStringLiteral("at"), JSONValue(at)},
                                                     {QStringLiteral("dtMs"), JSONValue(1000)},
                                                     {QStringLiteral("hour"), JSONValue(hour)}}));
    }

    JSONValue queue(const QString& id, const QString& operation, const QString& kind, double priority, double at)
    {
        return askJSON(QStringLiteral("queue"),
                       JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                                   {QStringLiteral("operation"), JSONValue(operation)},
                                                   {QStringLiteral("kind"), JSONValue(kind)},
                                                   {QStringLiteral("priority"), JSONValue(priority)},
                                                   {QStringLiteral("at"), JSONValue(at)},
                                                   {QStringLiteral("durationMs"), JSONValue(0)},
                                                   {QStringLiteral("loadedKinds"), loaded()}}));
    }

    CompanionEngine m_engine;
};

} // namespace palvine::test
