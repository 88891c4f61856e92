#include "PalvineRuntime/CompanionEngine.h"

namespace palvine {

CompanionEngine::CompanionEngine(QString folder) : m_host(ScriptHostProfile::engine(), std::move(folder)) {}

QCoro::Task<QString> CompanionEngine::call(QString method, QString json)
{
    co_return co_await m_host.invoke(std::move(method), std::move(json));
}

QCoro::Task<PlaybackCutPlan> CompanionEngine::cutPlan(std::optional<PlaybackCutSource> source, qint64 priority)
{
    const QString request = QString::fromUtf8(PlaybackCutPlan::requestText(source, priority));
    const QString answer = co_await m_host.invoke(QString::fromLatin1("cutPlan"), request);
    co_return PlaybackCutPlan::fromAnswer(answer.toUtf8());
}

QCoro::Task<SceneWalkPlan> CompanionEngine::sceneWalkPlan(ClientScene target, bool exitReady, bool fromEmpty,
                                                          bool toEmpty)
{
    const SceneWalkPlanRequest request{std::move(target), exitReady, fromEmpty, toEmpty};
    const QString argument = QString::fromUtf8(request.argument());
    const QString answer = co_await m_host.invoke(QString::fromLatin1(SceneWalkPlanRequest::scriptFunction), argument);
    co_return SceneWalkPlan::fromAnswer(answer.toUtf8());
}

QCoro::Task<QList<CompanionSoundCue>> CompanionEngine::soundPlan(QString kit, ClientClip clip,
                                                                 QList<JSONValue> interactions)
{
    const CompanionSoundPlanRequest request{std::move(kit), std::move(clip), std::move(interactions)};
    const QString argument = QString::fromUtf8(request.argument());
    const QString answer =
        co_await m_host.invoke(QString::fromLatin1(CompanionSoundPlanRequest::scriptFunction), argument);
    co_return CompanionSoundCue::decodePlan(answer.toUtf8());
}

WorkoutCatalogRequest CompanionEngine::workoutCatalogRequest(const CompanionDetail& detail,
                                                             const QList<JSONValue>& exercises)
{
    const QStringList pieces = detail.pet.kitId().split(u'@', Qt::SkipEmptyParts);
    WorkoutCatalogRequest request;
    request.kit = pieces.isEmpty() ? QString() : pieces.first();
    request.pack = detail.pack ? coding::encode(*detail.pack, coding::wire) : JSONValue();
    const auto& templ = detail.pet.template_;
    request.template_ = templ && templ->id ? *templ->id : QString();
    request.exercises = exercises;
    return request;
}

QCoro::Task<WorkoutCatalog> CompanionEngine::workoutCatalog(CompanionDetail detail, QList<JSONValue> exercises)
{
    const QString argument = QString::fromUtf8(workoutCatalogRequest(detail, exercises).argument());
    const QString answer = co_await m_host.invoke(QString::fromLatin1(WorkoutCatalogRequest::scriptFunction), argument);
    co_return WorkoutCatalog::fromAnswer(answer.toUtf8());
}

QCoro::Task<WorkoutWalkBeat> CompanionEngine::workoutWalkBeat(double elapsedSeconds, QStringList loops)
{
    const QString argument = QString::fromUtf8(WorkoutWalkBeatRequest::make(elapsedSeconds, loops).argument());
    const QString answer =
        co_await m_host.invoke(QString::fromLatin1(WorkoutWalkBeatRequest::scriptFunction), argument);
    co_return WorkoutWalkBeat::fromAnswer(answer.toUtf8());
}

} // namespace palvine
