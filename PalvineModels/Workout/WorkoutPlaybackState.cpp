#include "PalvineModels/Workout/WorkoutPlaybackState.h"

#include <QJsonObject>
#include <algorithm>

namespace palvine {

namespace {

const QString kStanding = QStringLiteral("standing");

} // namespace

WorkoutPlaybackState::WorkoutPlaybackState(const ClientScene& origin, const ClientScene& place, const QString& rest,
                                           const QMap<QString, WorkoutStation>& stations, const QStringList& disabled)
    : origin(origin), place(place), rest(rest), want(rest), stations(stations),
      disabled(disabled.begin(), disabled.end())
{
}

bool WorkoutPlaybackState::filmed(const QString& kind) const
{
    return std::any_of(place.clips.begin(), place.clips.end(), [&](const ClientClip& clip) {
        return clip.kind == kind && clip.status == u"ready" && clip.url && !clip.url->isEmpty();
    });
}

void WorkoutPlaybackState::arrived()
{
    stage = ending ? Stage::returning : Stage::arrived;
}

void WorkoutPlaybackState::end()
{
    if (stage == Stage::going) {
        ending = true;
        return;
    }
    stage = Stage::returning;
    hopping = false;
}

void WorkoutPlaybackState::request(const QString& kind)
{
    if (disabled.contains(kind))
        return;
    want = filmed(kind) ? kind : rest;
}

void WorkoutPlaybackState::nextSpot()
{
    if (place.roomId == u"gym" || stage != Stage::arrived)
        return;
    if (filmed(QStringLiteral("exit_scene")) && filmed(QStringLiteral("enter_scene")))
        hopping = true;
}

void WorkoutPlaybackState::landed(const QString& newPosture)
{
    posture = newPosture;
}

void WorkoutPlaybackState::hopped()
{
    hopping = false;
}

WorkoutPlaybackState::Step WorkoutPlaybackState::next(const std::optional<QString>& current) const
{
    const auto getUp = [&](const WorkoutStation& station) {
        return filmed(station.from) ? Step::bridge(station.from, kStanding) : Step::hold();
    };
    switch (stage) {
    case Stage::going:
        return Step::hold();
    case Stage::returning: {
        const auto station = stations.constFind(posture);
        return station != stations.constEnd() ? getUp(*station) : Step::home();
    }
    case Stage::arrived:
        break;
    }
    if (hopping)
        return Step::hop();

    QString wanted = want;
    if (want == u"gym_rest") {
        const auto station = stations.constFind(posture);
        if (station != stations.constEnd())
            wanted = station->rest;
    }
    QString target = kStanding;
    const auto clip =
        std::find_if(place.clips.begin(), place.clips.end(), [&](const ClientClip& c) { return c.kind == wanted; });
    if (clip != place.clips.end() && clip->posture)
        target = *clip->posture;
    if (!stations.contains(target))
        target = kStanding;

    if (target == posture) {
        if (current && *current == wanted)
            return Step::hold();
        return filmed(wanted) ? Step::take(wanted) : Step::hold();
    }
    const auto here = stations.constFind(posture);
    if (here != stations.constEnd())
        return getUp(*here);
    const auto there = stations.constFind(target);
    if (there != stations.constEnd() && filmed(there->to) && filmed(there->from) && filmed(there->rest))
        return Step::bridge(there->to, target);
    return Step::hold();
}

ClientScene workoutScene(const ClientScene& scene, const std::optional<QString>& rest)
{
    if (!rest)
        return scene;
    const auto restClip = std::find_if(scene.clips.begin(), scene.clips.end(), [&](const ClientClip& clip) {
        return clip.kind == *rest && clip.status == u"ready" && clip.url.has_value();
    });
    if (restClip == scene.clips.end())
        return scene;

    const JSONValue encoded = coding::encode(*restClip, coding::propertyNames);
    QJsonObject object = encoded.qt().isObject() ? encoded.qt().toObject() : QJsonObject();
    object.insert(QStringLiteral("kind"), QStringLiteral("idle"));
    object.insert(QStringLiteral("posture"), QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("transition"), QJsonValue(QJsonValue::Null));
    const ClientClip idle = coding::decode<ClientClip>(JSONValue(QJsonValue(object)), coding::propertyNames);

    ClientScene result = scene;
    result.clips = {idle};
    for (const ClientClip& clip : scene.clips) {
        if (clip.kind != u"idle")
            result.clips.append(clip);
    }
    return result;
}

} // namespace palvine
