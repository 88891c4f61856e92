#pragma once

#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Playback/PlaybackCutPlan.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace palvine {

struct SceneWalkPlan;
struct CompanionSoundCue;

// What the companion's playback core asks its planner: when to cut the visible clip, how to pass
// into another scene, and which sounds go with a clip. Failures are thrown to the caller.
class CompanionPlaybackPlanning {
public:
    virtual ~CompanionPlaybackPlanning() = default;

    virtual QCoro::Task<PlaybackCutPlan> cutPlan(std::optional<PlaybackCutSource> source, qint64 priority) = 0;
    virtual QCoro::Task<SceneWalkPlan> sceneWalkPlan(ClientScene target, bool exitReady, bool fromEmpty,
                                                     bool toEmpty) = 0;
    virtual QCoro::Task<QList<CompanionSoundCue>> soundPlan(QString kit, ClientClip clip,
                                                            QList<JSONValue> interactions) = 0;
};

} // namespace palvine
