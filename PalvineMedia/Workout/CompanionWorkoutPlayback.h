#pragma once

#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Workout/WorkoutCatalog.h"
#include "PalvineModels/Workout/WorkoutPlaybackState.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/TaskGroup.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

namespace palvine {

class CompanionPlaybackCore;

// What the workout model drives.
class WorkoutControlling {
public:
    virtual ~WorkoutControlling() = default;
    virtual std::optional<WorkoutPlaybackState::Stage> stage() const = 0;
    virtual bool start(const QString& place) = 0;
    virtual void request(const QString& kind) = 0;
    virtual void nextSpot() = 0;
    virtual void end() = 0;
};

// Plays a guided workout with the companion's clips: takes the core into workout mode, walks the
// companion to the place, loops the wanted moves with posture bridges and hops between them, and
// brings it home. Workers are fenced by an epoch, the core's generation and owner.
class CompanionWorkoutPlayback final : public QObject, public WorkoutControlling {
    Q_OBJECT
public:
    // Performs a scene change to `target`, resting in `rest` there; `hop` for another spot of the place.
    using Travel = std::function<QCoro::Task<void>(ClientScene target, std::optional<QString> rest, bool hop)>;

    CompanionWorkoutPlayback(CompanionPlaybackCore* core, ClientScene origin, QList<ClientScene> scenes,
                             WorkoutCatalog catalog, Travel travel, QObject* parent = nullptr);
    ~CompanionWorkoutPlayback() override;

    std::optional<WorkoutPlaybackState::Stage> stage() const override;
    bool start(const QString& place) override;
    void request(const QString& kind) override;
    void nextSpot() override;
    void end() override;
    void update(WorkoutCatalog catalog, QList<ClientScene> scenes);
    void stop();
    QCoro::Task<bool> finish(CancellationToken token = {});

    std::optional<QString> error() const { return m_error; }
    const std::optional<WorkoutPlaybackState>& state() const { return m_state; }
    bool hasWorker() const { return m_worker.has_value(); }

    static bool hasReadyClip(const QString& kind, const ClientScene& scene);

signals:
    void changed();

private:
    void resume();
    bool isCurrent(const QUuid& epoch, const CancellationToken& token) const;
    void fail(const QUuid& epoch);
    std::optional<ClientScene> baseLook() const;
    void startWorker(std::function<QCoro::Task<void>(CancellationToken)> body);
    QCoro::Task<void> runJourney(ClientScene base, QUuid epoch, ClientScene place, QString rest,
                                 CancellationToken token);
    QCoro::Task<void> runSteps(QUuid epoch, CancellationToken token);

    QPointer<CompanionPlaybackCore> m_core;
    ClientScene m_origin;
    QList<ClientScene> m_scenes;
    WorkoutCatalog m_catalog;
    Travel m_travel;
    std::optional<WorkoutPlaybackState> m_state;
    std::optional<QString> m_error;
    std::optional<CancellationSource> m_worker;
    QUuid m_epoch = QUuid::createUuid();
    int m_generation = 0;
    std::optional<QUuid> m_owner;
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
