#pragma once

#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineMedia/Playback/PlaybackRequestSlot.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineMedia/Readiness/VideoReadiness.h"
#include "PalvineMedia/Scene/CompanionMediaSource.h"
#include "PalvineMedia/Scene/SceneHandover.h"
#include "PalvineMedia/Sound/CompanionSound.h"
#include "PalvineMedia/Sound/RoomAmbience.h"
#include "PalvineMedia/Speech/SpeechMotion.h"
#include "PalvineMedia/Stage/StageLayer.h"
#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Clips/ClientHub.h"
#include "PalvineModels/Clips/ClientScene.h"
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
                          CuePlaybackFactory cues = {}, CuePlaybackFactory ambience = {}, QObject* parent = nullptr);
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
    std::optional<QUuid> owner() const override { return m_owner; }
    void clearScene(bool force) override;
    void blankSceneLayers();
    void invalidate();
    void halt();
    // Drops the loaded scene's files and tables (a new lease), then empties the slots.
    void forgetLoadedMedia();
    // No slot plays anything and none is current.
    void emptySlots();
    void stop(bool endingSpeech);
    void setPresentationFiles(std::optional<QHash<QUrl, QUrl>> files);
    void resetSpeechMotion();

    // Tables and queries.
    void setFiles(QHash<QString, QUrl> files) override;
    void setClips(QHash<QString, ClientClip> clips);
    void setSupportFiles(QSet<QUrl> files) { m_supportFiles = std::move(files); }
    void setVerifiedSpeechMotion(std::optional<ReviewedSpeechWindows> windows) { m_verifiedSpeechMotion = windows; }
    std::optional<QUrl> file(const QString& kind) const override;
    QSet<QString> knownKinds() const;
    bool hasReadyFile(const QString& kind) const override;
    QSet<QString> readyKinds() const override;
    bool hasPetReaction() const { return hasReadyFile(QString::fromLatin1("react_pet_gentle")); }
    QSet<QUrl> referencedFiles() const;
    std::optional<QString> currentKind() const override;
    bool isSleepHeld() const;
    std::optional<QString> pendingRequestKind() const override;

    // Sound and speech state.
    CompanionSound& sound() { return *m_sound; }
    RoomAmbience& ambience() { return *m_ambience; }
    void setSoundPlans(QHash<QString, QList<CompanionSoundCue>> plans) { m_soundPlans = std::move(plans); }
    void setBackgroundEnabled(bool enabled) { m_backgroundEnabled = enabled; }
    void setMuted(bool muted) override;
    void setAmbienceActive(bool active) override { m_ambience->setActive(active); }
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
    bool isWorkoutActive() const override { return m_workoutActive; }
    bool isWorkoutLooping() const { return m_workoutLooping; }
    void setWorkoutResume(std::function<void()> resume) { m_workoutResume = std::move(resume); }

    // Callbacks of the owner: asked at a clip's end for the next clip; told when a clip shows.
    std::function<QCoro::Task<std::optional<EngineClipRequest>>(QString)> clipEnded;
    std::function<QCoro::Task<void>(QString, std::optional<qint64>, int)> clipStarted;
    void setClipHandlers(ClipStartedHandler started, ClipEndedHandler ended) override
    {
        clipStarted = std::move(started);
        clipEnded = std::move(ended);
    }

    // State read by views and tests.
    const std::array<Slot, slotCount>& playerSlots() const { return m_slots; }
    const std::array<StageLayer, sceneLayerCount>& sceneLayers() const { return m_sceneLayers; }
    void showSceneStill(int index, QImage picture, double opacity);
    int current() const { return m_current; }
    // A new companion or scene: earlier work becomes stale and the arrival starts over.
    void advanceGeneration();
    qint64 operation() const { return m_operation; }
    qint64 visibleOperation() const { return m_visibleOperation; }
    std::optional<qint64> boundaryReady() const { return m_boundaryReady; }
    const PlaybackRequestSlot& requests() const { return m_requests; }
    int playingPriority() const { return m_playingPriority; }
    QString statusText() const { return m_statusText; }
    void showStatus(const QString& key) override { setStatusKey(key); }
    double aspectRatio() const { return m_aspectRatio; }
    // Arrival presentation and clip resume.
    CompanionArrival& arrival() { return *m_arrival; }
    bool isArrivalPresenting() const override { return m_arrivalPresenting; }
    bool isArrivalEntryPlaying() const { return m_arrivalEntryPlaying; }
    QCoro::Task<void> presentArrival(int generation);
    void setReducedMotion(bool reduced);
    QCoro::Task<void> resumeCurrentClip();
    bool isCurrent(int generation, const QUuid& lease, const std::optional<QUuid>& owner,
                   const CancellationToken& token) const;
    QUuid mediaLease() const { return m_mediaLease; }
    void setEmptyFrame(QImage frame) { m_emptyFrame = std::move(frame); }
    void showEmptyFrame();
    void setTrip(bool away, bool transition);
    bool isTripAway() const override { return m_tripAway; }
    bool isTripTransition() const override { return m_tripTransition; }

    // Scene preparation and loading.
    void resetMedia();
    QCoro::Task<int> prepareScene(std::optional<ClientScene> scene, QList<ClientClip> clips, QString kit,
                                  std::optional<JSONValue> voice, bool soundOff, QList<JSONValue> interactions,
                                  CompanionSound::Loader load, CancellationToken token = {});
    void applySceneLayout(const std::optional<ClientScene>& scene, const std::optional<ClientHub>& fallback) override;
    using ImageLoader = std::function<QImage(const QUrl&)>;
    using PosterShow = std::function<bool(const QUrl&)>;
    QCoro::Task<void> loadSceneMedia(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                     QList<ClientClip> clips, int generation, bool coreOnly, QStringList extraKinds,
                                     std::shared_ptr<CompanionMediaSource> source, ImageLoader loadImage,
                                     PosterShow showPoster, CancellationToken token = {});
    QCoro::Task<void> loadClipFiles(QList<ClientClip> clips, QSet<QString> interactionKinds,
                                    std::shared_ptr<CompanionMediaSource> source, int generation, bool coreOnly,
                                    QStringList extraKinds, bool skipEligibility, CancellationToken token = {});
    QCoro::Task<void> loadClips(QString kind, ClientScene scene, std::shared_ptr<CompanionMediaSource> source,
                                CancellationToken token = {}) override;
    QCoro::Task<void> loadScene(ClientScene scene, QStringList extraKinds, std::shared_ptr<CompanionMediaSource> source,
                                CancellationToken token = {});
    QCoro::Task<void> loadSceneUnfiltered(ClientScene scene, QStringList extraKinds,
                                          std::shared_ptr<CompanionMediaSource> source, CancellationToken token = {});
    void finishDownloading(const QString& kind, int generation, const QUuid& lease);
    const QSet<QString>& downloadingKinds() const { return m_downloadingKinds; }
    std::optional<QString> idleDigest() const { return m_idleDigest; }
    std::optional<ReviewedSpeechWindows> verifiedSpeechMotion() const { return m_verifiedSpeechMotion; }
    QHash<QString, QList<CompanionSoundCue>> soundPlans() const { return m_soundPlans; }
    QString sceneLabel() const override { return m_sceneLabel; }
    std::optional<QString> roomID() const { return m_roomID; }
    std::optional<QString> lookID() const { return m_lookID; }
    std::optional<QString> sceneID() const override { return m_sceneID; }
    bool hasEmptyFrame() const { return !m_emptyFrame.isNull(); }
    const std::optional<TouchMatte>& touchMatte() const { return m_touchMatte; }

    // Scene changes: a look change, a walk with a dissolve, a cross-fade or an instant swap to the
    // media prepared in a staged core.
    QCoro::Task<void> switchScene(CompanionPlaybackCore* staged, ClientScene scene, bool animated, bool instantAllowed,
                                  bool walkRequired, bool forceWalk, std::function<void()> onAdopt,
                                  CancellationToken token = {});
    void adoptMedia(const CompanionPlaybackCore& staged);
    bool isSceneChangeCurrent(const QUuid& journey, int generation, const std::optional<QUuid>& owner,
                              const CancellationToken& token) const;
    void unloadMedia();
    QUuid sceneJourneyID() const override { return m_sceneJourneyID; }

    // The scene operations of the room engine, over the ones above.
    int generation() const override { return m_generation; }
    void setTripAwayFlag(bool away) override { setTrip(away, m_tripTransition); }
    std::shared_ptr<CompanionPlayback> makeStaging() const override;
    QCoro::Task<int> beginScene(SceneSetup setup, std::shared_ptr<CompanionMediaSource> media) override;
    QCoro::Task<bool> loadStageScene(std::optional<ClientScene> scene, std::optional<ClientHub> hub, int generation,
                                     std::shared_ptr<CompanionMediaSource> media, bool staging) override;
    QCoro::Task<void> adoptStage(std::shared_ptr<CompanionPlayback> staged, ClientScene scene, bool animated,
                                 bool hasPoster, bool walkRequired, bool forceWalk,
                                 std::function<void()> onSwitch) override;
    QCoro::Task<void> prefetchScene(ClientScene scene, std::shared_ptr<CompanionMediaSource> media) override;
    QSet<QString> mediaFiles() const override;

    // Scene steps: trips away and back, and the exit walk on its own.
    SceneHandover& sceneFlow() { return *m_sceneFlow; }
    bool isHandingOver() const override { return m_sceneFlow->isHandingOver(); }
    QCoro::Task<void> setTripAway(bool away, QUuid owner, CancellationToken token = {});
    QCoro::Task<void> exitScene(QUuid owner, CancellationToken token = {});
    const SpeechMotionClock& speechClock() const { return m_speechClock; }
    bool hasExitTask() const { return m_exitRunning; }
    Clock& clock() const { return *m_clock; }
    std::shared_ptr<Clock> clockShared() const { return m_clock; }

signals:
    void changed();
    // A layer's opacity, animation or picture changed, or a slot shows a new frame.
    void stageChanged();
    void exitTaskFinished();

private:
    // A token cancelled by the caller or by the core's destruction, whichever comes first.
    struct Linked {
        CancellationSource source;
        CancellationCallback life;
        CancellationToken token() const { return source.token(); }
    };
    Linked linked(const CancellationToken& token) const;
    double uptimeSeconds() const;
    std::exception_ptr notReady() const;
    void setStatusKey(const QString& key);
    void setBoundaryReady(std::optional<qint64> value);
    void dropPendingRequest(quint64 id);
    void pauseUnlessCurrent(qint64 operation, int slot, SlotPlayer* player, const CancellationToken& token);
    bool nightHoldAdmits(const QString& kind) const;
    bool idleExitWindowOpen(const QString& kind) const;
    void animateOpacity(StageLayer& layer, double from, double to, int fadeMs);
    void startSoundPlan(const QString& kind, int priority);
    void observeEnd(qint64 operation, int generation, int slot, QString kind);
    void startTask(std::function<QCoro::Task<void>(CancellationToken)> body);

    QCoro::Task<void> awaitCutPoint(quint64 requestID, int priority, int generation, std::optional<QUuid> owner,
                                    CancellationToken token);
    QCoro::Task<void> handleClipEnd(qint64 operation, int generation, int slot, QString kind, CancellationToken token);
    // The seek of a segment-looping player completes in place, so the restart needs no wait.
    void restartInPlace(int slot, const std::function<bool()>& check);
    QCoro::Task<void> playIgnoringErrors(QString kind, int priority, CancellationToken token);
    QCoro::Task<void> settleToIdle(int generation, std::optional<QUuid> owner, CancellationToken token);
    QCoro::Task<void> settleToIdleAtExitWindow(bool near, int generation, std::optional<QUuid> owner, qint64 operation,
                                               SlotPlayer* player, SpeechWindows idleExitWindows, double durationMs,
                                               CancellationToken token);
    bool isLoadCurrent(int generation, const QUuid& lease) const;
    struct SceneChange {
        QUuid journey;
        int generation = 0;
        std::optional<QUuid> owner;
        CancellationToken token;
    };
    bool isCurrent(const SceneChange& change) const;
    std::function<void()> adoptAndAnnounce(CompanionPlaybackCore* staged, std::function<void()> onAdopt);
    QCoro::Task<void> runLookChange(QStringList steps, QString fromLook, CompanionPlaybackCore* staged,
                                    std::function<void()> onAdopt, SceneChange change);
    QCoro::Task<void> runExitPhase(SceneChange change);
    QCoro::Task<void> runDissolvePhase(CompanionPlaybackCore* staged, qint64 dissolveMs, SceneChange change);
    QCoro::Task<void> runEnterPhase(CompanionPlaybackCore* staged, std::function<void()> onAdopt, SceneChange change);
    QCoro::Task<void> runFallbackPhase(CompanionPlaybackCore* staged, qint64 dissolveMs, std::function<void()> onAdopt,
                                       SceneChange change);
    QCoro::Task<void> holdFor(qint64 milliseconds, SceneChange change);
    QCoro::Task<void> playSceneStep(QString kind, bool immediate, int fadeMs, std::optional<QUrl> file,
                                    std::function<void()> onVisible, CancellationToken token);
    QCoro::Task<void> awaitSceneClipEnd(QString kind, SceneChange change);
    QCoro::Task<void> loadPoster(std::optional<ClientScene> scene, std::optional<ClientHub> hub, int generation,
                                 std::shared_ptr<CompanionMediaSource> source, PosterShow showPoster,
                                 CancellationToken token);
    QCoro::Task<void> loadStills(std::optional<ClientScene> scene, std::optional<ClientHub> hub, int generation,
                                 std::shared_ptr<CompanionMediaSource> source, ImageLoader loadImage,
                                 CancellationToken token);
    bool isTripCurrent(const QUuid& owner, int generation, const CancellationToken& token) const;
    QCoro::Task<void> playExitStep(QUuid owner, int generation, QUuid journey, CancellationToken token);
    QCoro::Task<void> playEnterStep(QUuid owner, int generation, CancellationToken token);
    void startExitTask(std::function<QCoro::Task<void>(CancellationToken)> body);

    std::shared_ptr<CompanionPlaybackPlanning> m_planner;
    Style m_style;
    std::shared_ptr<SlotPlayerFactory> m_players;
    std::shared_ptr<Clock> m_clock;

    std::unique_ptr<CompanionArrival> m_arrival;
    std::unique_ptr<SceneHandover> m_sceneFlow = std::make_unique<SceneHandover>();
    bool m_arrivalPresenting = false;
    bool m_arrivalEntryPlaying = false;
    QUuid m_mediaLease = QUuid::createUuid();
    QImage m_emptyFrame;
    std::unique_ptr<CompanionSound> m_sound;
    std::unique_ptr<RoomAmbience> m_ambience;
    bool m_backgroundEnabled = false;
    QHash<QString, QList<CompanionSoundCue>> m_soundPlans;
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
    QSet<QString> m_downloadingKinds;
    std::optional<TouchMatte> m_touchMatte;
    std::optional<QString> m_idleDigest;
    QString m_sceneLabel;
    std::optional<QString> m_roomID;
    std::optional<QString> m_lookID;
    std::optional<QString> m_sceneID;
    VideoReadiness m_videoReadiness;

    // Last: destroyed first, after the destructor has cancelled it.
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
