#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"
#include "PalvineModels/Sound/CompanionSoundCue.h"
#include "PalvineModels/Workout/WorkoutCatalog.h"
#include "PalvineModels/Workout/WorkoutWalkBeat.h"
#include "PalvineRuntime/Host/ScriptHost.h"

#include <QStringList>

namespace palvine {

// The host of the companion engine script: any method by name, plus the typed planning and workout
// operations. Every owner keeps its own instance; instances share nothing.
class CompanionEngine : public CompanionPlaybackPlanning {
public:
    explicit CompanionEngine(QString folder = ScriptHost::defaultFolder());

    void setCallTimeout(std::chrono::milliseconds timeout) { m_host.setCallTimeout(timeout); }
    int evaluations() const { return m_host.evaluations(); }

    // One JSON text in, the script's answer text out; throws PalvineError::engine with "bundle
    // missing", "bootstrap" or "bridge".
    QCoro::Task<QString> call(QString method, QString json);

    // Encoding and decoding errors are thrown to the caller unchanged; no default answer is made up.
    QCoro::Task<PlaybackCutPlan> cutPlan(std::optional<PlaybackCutSource> source, qint64 priority) override;
    QCoro::Task<SceneWalkPlan> sceneWalkPlan(ClientScene target, bool exitReady, bool fromEmpty, bool toEmpty) override;
    QCoro::Task<QList<CompanionSoundCue>> soundPlan(QString kit, ClientClip clip,
                                                    QList<JSONValue> interactions) override;
    QCoro::Task<WorkoutCatalog> workoutCatalog(CompanionDetail detail, QList<JSONValue> exercises);
    QCoro::Task<WorkoutWalkBeat> workoutWalkBeat(double elapsedSeconds, QStringList loops);

    // The workout catalogue's question for a companion: its kit up to the first "@", its pack in snake
    // case (null without one) and its template's identifier.
    static WorkoutCatalogRequest workoutCatalogRequest(const CompanionDetail& detail,
                                                       const QList<JSONValue>& exercises);

private:
    ScriptHost m_host;
};

} // namespace palvine
