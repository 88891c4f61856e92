#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/TimeYear/TouchSample.h"
#include "Platform/Async/TaskHandle.h"

#include <QObject>
#include <QPointF>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace palvine {

class MacAppModel;

// The application model's room engine: the once-a-second driver, the clip events and the engine's
// clip queue, touches and the saving of what they changed. It works on its model's state; every step
// that suspends compares the model's epochs and engine instance before it applies anything.
class RoomEngine : public QObject {
    Q_OBJECT
public:
    enum class Flag { changingScene, recordingVisit };

    explicit RoomEngine(MacAppModel& model);
    ~RoomEngine() override;

    // A fresh engine instance for the companion (the previous one disposed), and the actions its room
    // offers. Throw the engine's and the coder's failures; a stale answer is dropped silently.
    QCoro::Task<void> bootstrapEngine(CompanionDetail detail);
    QCoro::Task<void> refreshAffordances(CompanionDetail detail);

    // The selected companion's record again from the service, folded into the open detail without
    // touching the media on stage; the engine's profile follows it.
    QCoro::Task<void> reloadDetail();
    // Throws CancellationError when the fetched detail no longer fits the open room or the epochs moved.
    QCoro::Task<void> applyReloadedDetail(CompanionDetail fetched, qint64 epoch, qint64 selectionEpoch);

    // Driver start: stage preparation, the clip handlers, the idle restart and the driver task, all
    // bound to this pair of epochs.
    void startRoomDriver(qint64 epoch, qint64 selectionEpoch);
    void stopRoomDriver();
    bool driverRunning() const { return m_driver.isRunning(); }
    QCoro::Task<void> runEngineDriver(qint64 epoch, qint64 selectionEpoch, CancellationToken token = {});
    // One second of the driver: the first-meeting step or a tick, and the clip either asks for.
    QCoro::Task<void> driveOnce(qint64 epoch, qint64 selectionEpoch);
    QCoro::Task<void> restartIdleAtStart(qint64 epoch, qint64 selectionEpoch);
    // Nothing busy on the stage or in the model: the driver may advance the engine.
    bool companionIsIdle() const;

    // Engine calls for the open companion.
    QCoro::Task<std::optional<JSONValue::Object>> sendEngineEvent(JSONValue event);
    QCoro::Task<std::optional<EngineClipRequest>> reportEngineOperation(QString operation, QString kind,
                                                                        qint64 durationMs, double priority);
    QCoro::Task<void> applyEngineOutput(JSONValue answer);
    // After a stopped reply: the engine settles back to its idle clip.
    void clearToIdle();

    // Clip events of the stage.
    QCoro::Task<void> clipStarted(QString kind, qint64 durationMs, qint64 priority, qint64 epoch,
                                  qint64 selectionEpoch);
    QCoro::Task<std::optional<EngineClipRequest>> clipEnded(QString kind, qint64 epoch, qint64 selectionEpoch);

    // Reports this opening's visit once; after a failed first-meeting save, retries that save instead.
    // A visit report that fails waits longer before each new try.
    QCoro::Task<void> recordRoomVisit();
    QCoro::Task<void> visitCheckAfterClipStart(std::optional<QUuid> owner, qint64 epoch, qint64 selectionEpoch);

    // A room action the user picked on the surface `owner`; refusals the user should see go to the
    // model's error text.
    QCoro::Task<void> performAction(CompanionAction action, QUuid owner);

    // Goodnight from the surface `owner`: the reply stops and the companion sleeps.
    QCoro::Task<void> goodnight(QUuid owner);

    // Touches on the stage.
    QCoro::Task<std::optional<CompanionEngineOutput>> touch(QList<TouchSample> samples, QPointF at, QString pressID,
                                                            QUuid owner, std::optional<QString> guideZone = {});
    QCoro::Task<std::optional<QString>> zone(QPointF at, QUuid owner);

    // Writes a partial state update of the open companion; true when it was written for the companion
    // still open.
    QCoro::Task<bool> saveRoomState(JSONValue::Object patch);
    // The scene on stage for the open companion: its filmed pack's resolved scene, else its room.
    QString currentSceneID() const;

    void clearFlag(Flag flag, qint64 epoch, qint64 selectionEpoch);

    // The selected companion's memories; one load at a time.
    QCoro::Task<void> loadMemories();
    void finishMemoriesLoad(qint64 epoch, qint64 selectionEpoch);

    const std::optional<QString>& reactionNotice() const { return m_reactionNotice; }
    const QHash<QString, qint64>& guideTouchCounts() const;

    // The engine input's "at": now in milliseconds since 1970.
    static double nowMs();
    // The local hour, 0-23.
    static int localHour();

private:
    bool isCurrent(qint64 epoch, qint64 selectionEpoch) const;
    JSONValue loadedKinds() const;
    std::optional<JSONValue> currentZones() const;
    QCoro::Task<void> saveAffection(QString engineID, double affection);

    MacAppModel& m_model;
    std::optional<QString> m_reactionNotice;
    // The affection last written for the open engine instance; equal values are not written again.
    std::optional<double> m_savedAffection;
    QString m_savedAffectionEngine;
    // Back-off of the visit report of one opening.
    QUuid m_visitBackoffFor;
    int m_visitFailures = 0;
    std::chrono::steady_clock::duration m_visitRetryAt{};
    TaskHandle m_driver{this};
};

} // namespace palvine
