#pragma once

#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineMedia/Playback/PlaybackRequestSlot.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineMedia/Speech/SpeechMotion.h"
#include "PalvineMedia/Stage/StageLayer.h"
#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskGroup.h"

#include <QObject>

#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace palvine {

class CompanionPlaybackPlanning;

struct CompanionNightState {
    bool lit = false;
    bool holding = false;

    // Lights the night; returns the clip to play: "sleepy_yawn" or "sleep_loop" while holding, none
    // for a memorial kit or without a ready sleep loop.
    std::optional<QString> enter(const QString& kit, const QSet<QString>& readyKinds);
};

// The one object that shows the companion's filmed clips: three player slots that take turns and
// cross-fade, two still scene layers painted above them, the single pending request, and the
// tokens (operation, generation, owner, request id) that keep stale work off the screen.
class CompanionPlaybackCore final : public QObject, public CompanionPlayback {
    Q_OBJECT
public:
    enum class ArrivalPhase { settled, waiting, revealing };

    struct Style {
        QString playingIdle;
        QString playingClip;
        QString noClips;
        QString idleUnavailable;
        QString noneLoaded;
        QStringList fullLoadOrder;
        std::function<std::exception_ptr()> notReady;
    };

    struct Slot {
        std::unique_ptr<SlotPlayer> player;
        StageLayer layer;
        std::optional<QString> kind;
    };

    static constexpr int slotCount = 3;
    static constexpr int sceneLayerCount = 2;

    CompanionPlaybackCore(std::shared_ptr<CompanionPlaybackPlanning> planner, Style style,
                          std::shared_ptr<SlotPlayerFactory> players, std::shared_ptr<Clock> clock = Clock::shared(),
                          QObject* parent = nullptr);
    // Cancels every task it started and disconnects its players before anything else goes.
    ~CompanionPlaybackCore() override;

    // Clip presentation.
    QCoro::Task<void> play(QString kind, PlayOptions options, CancellationToken token = {}) override;
    QCoro::Task<void> waitForClipEnd(QString kind, std::function<bool()> condition,
                                     CancellationToken token = {}) override;

    // Ownership, suspension and reset.
    void claim(QUuid owner, bool suspended) override;
    void releaseOwner() override;
    void suspend() override;
    void resume() override;
    bool isActive() const override { return m_owner && !m_suspended; }
    bool isOwned(const QUuid& owner) const { return m_owner == owner; }
    bool isSuspended() const { return m_suspended; }
    std::optional<QUuid> owner() const { return m_owner; }
    void clearScene(bool force);
    void blankSceneLayers();
    void invalidate();
    void halt();
    void stop(bool endingSpeech);
    void setPresentationFiles(std::optional<QHash<QUrl, QUrl>> files);
    void resetSpeechMotion();

    // Tables and queries.
    void setFiles(QHash<QString, QUrl> files) override;
    void setClips(QHash<QString, ClientClip> clips);
    void setSupportFiles(QSet<QUrl> files) { m_supportFiles = std::move(files); }
    void setVerifiedSpeechMotion(std::optional<ReviewedSpeechWindows> windows) { m_verifiedSpeechMotion = windows; }
    std::optional<QUrl> file(const QString& kind) const;
    QSet<QString> knownKinds() const;
    bool hasReadyFile(const QString& kind) const override;
    QSet<QString> readyKinds() const override;
    bool hasPetReaction() const { return hasReadyFile(QString::fromLatin1("react_pet_gentle")); }
    QSet<QUrl> referencedFiles() const;
    std::optional<QString> currentKind() const override;
    bool isSleepHeld() const;
    std::optional<QString> pendingRequestKind() const;

    // Sound and speech state.
    void setMuted(bool muted) override;
    bool isMuted() const { return m_muted; }
    void setSpeechActive(bool active);
    bool isSpeechActive() const { return m_speechActive; }
    QCoro::Task<bool> startSpeaking(CancellationToken token = {}) override;
    void updateSpeechMotion(const SpeechSnapshot& snapshot) override;
    void stopSpeaking() override;
    QCoro::Task<void> stopSpeakingAndWait() override;

    // Rest and night.
    void resumeIdle() override;
    QCoro::Task<void> enterNight(QString kit, std::optional<QUuid> owner, CancellationToken token = {}) override;
    void endNight() override;
    CompanionNightState night() const { return m_night; }

    // Workout mode.
    void beginWorkout() override;
    void endWorkout() override;
    QCoro::Task<void> playWorkoutClip(QString kind, bool once, CancellationToken token = {}) override;
    bool isWorkoutActive() const { return m_workoutActive; }
    bool isWorkoutLooping() const { return m_workoutLooping; }
    void setWorkoutResume(std::function<void()> resume) { m_workoutResume = std::move(resume); }

    // Callbacks of the owner: asked at a clip's end for the next clip; told when a clip shows.
    std::function<QCoro::Task<std::optional<EngineClipRequest>>(QString)> clipEnded;
    std::function<QCoro::Task<void>(QString, std::optional<qint64>, int)> clipStarted;

    // State read by views and tests.
    const std::array<Slot, slotCount>& playerSlots() const { return m_slots; }
    const std::array<StageLayer, sceneLayerCount>& sceneLayers() const { return m_sceneLayers; }
    void showSceneStill(int index, QImage picture, double opacity);
    int current() const { return m_current; }
    int generation() const { return m_generation; }
    void advanceGeneration() { ++m_generation; }
    qint64 operation() const { return m_operation; }
    qint64 visibleOperation() const { return m_visibleOperation; }
    std::optional<qint64> boundaryReady() const { return m_boundaryReady; }
    const PlaybackRequestSlot& requests() const { return m_requests; }
    int playingPriority() const { return m_playingPriority; }
    QString statusText() const { return m_statusText; }
    double aspectRatio() const { return m_aspectRatio; }
    ArrivalPhase arrivalPhase() const { return m_arrivalPhase; }
    void setArrivalPhase(ArrivalPhase phase) { m_arrivalPhase = phase; }
    void setTrip(bool away, bool transition);
    const SpeechMotionClock& speechClock() const { return m_speechClock; }
    bool hasExitTask() const { return m_exitRunning; }
    Clock& clock() const { return *m_clock; }

signals:
    void changed();
    // A layer's opacity, animation or picture changed, or a slot shows a new frame.
    void stageChanged();
    void exitTaskFinished();

private:
    struct Linked;
    Linked linked(const CancellationToken& token) const;
    double uptimeSeconds() const;
    std::exception_ptr notReady() const;
    void setStatusKey(const QString& key);
    void setBoundaryReady(std::optional<qint64> value);
    void dropPendingRequest(quint64 id);
    void pauseUnlessCurrent(qint64 operation, int slot, SlotPlayer* player, const CancellationToken& token);
    bool nightAllows(const QString& kind) const;
    bool canLeaveSpeechNow(const QString& kind) const;
    void animateOpacity(StageLayer& layer, double from, double to, int fadeMs);
    void notePlaying(const QString& kind, int priority);
    void observeEnd(qint64 operation, int generation, int slot, QString kind);
    void startTask(std::function<QCoro::Task<void>(CancellationToken)> body);

    QCoro::Task<void> awaitCutPoint(quint64 requestID, int priority, int generation, std::optional<QUuid> owner,
                                    CancellationToken token);
    QCoro::Task<void> handleClipEnd(qint64 operation, int generation, int slot, QString kind, CancellationToken token);
    QCoro::Task<void> restartInPlace(int slot, std::function<bool()> check);
    QCoro::Task<void> playIgnoringErrors(QString kind, int priority, CancellationToken token);
    QCoro::Task<void> leaveSpeechAtOnce(int generation, std::optional<QUuid> owner, CancellationToken token);
    QCoro::Task<void> leaveSpeechAtWindow(bool near, int generation, std::optional<QUuid> owner, qint64 operation,
                                          SlotPlayer* player, SpeechWindows idleExitWindows, double durationMs,
                                          CancellationToken token);
    void startExitTask(std::function<QCoro::Task<void>(CancellationToken)> body);

    std::shared_ptr<CompanionPlaybackPlanning> m_planner;
    Style m_style;
    std::shared_ptr<SlotPlayerFactory> m_players;
    std::shared_ptr<Clock> m_clock;

    ArrivalPhase m_arrivalPhase = ArrivalPhase::settled;
    bool m_muted = true;
    std::array<Slot, slotCount> m_slots;
    std::array<StageLayer, sceneLayerCount> m_sceneLayers;
    double m_aspectRatio = 16.0 / 9.0;
    QString m_statusText;
    int m_current = -1;
    std::optional<QUuid> m_owner;
    bool m_suspended = false;
    CompanionNightState m_night;
    bool m_tripAway = false;
    bool m_tripTransition = false;
    int m_generation = 0;
    bool m_workoutActive = false;
    bool m_workoutLooping = false;
    std::function<void()> m_workoutResume;
    int m_playingPriority = 0;
    PlaybackRequestSlot m_requests;
    qint64 m_visibleOperation = 0;
    std::optional<qint64> m_boundaryReady;
    QHash<QString, QUrl> m_files;
    QSet<QUrl> m_supportFiles;
    QHash<QString, ClientClip> m_clips;
    QMetaObject::Connection m_endObserver;
    qint64 m_operation = 0;
    bool m_speechActive = false;
    std::optional<ReviewedSpeechWindows> m_verifiedSpeechMotion;
    SpeechMotionClock m_speechClock;
    std::optional<CancellationSource> m_exitTask;
    bool m_exitRunning = false;
    std::optional<QHash<QUrl, QUrl>> m_presentationFiles;
    QUuid m_sceneJourneyID = QUuid::createUuid();

    // Last: destroyed first, after the destructor has cancelled it.
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
