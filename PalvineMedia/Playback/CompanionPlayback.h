#pragma once

#include "PalvineMedia/Scene/CompanionMediaSource.h"
#include "PalvineMedia/Speech/SpeechTimeline.h"
#include "PalvineModels/Clips/ClientHub.h"
#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

// What the application model, the room engine and the desktop renderer ask of the companion's
// playback: clip requests, ownership, speaking, night and workout. CompanionPlaybackCore is the
// real one; FakeCompanionPlayback (PalvineMedia/Testing) stands in for it in their logic tests.
class CompanionPlayback {
public:
    struct PlayOptions {
        int priority = 2;
        bool scene = false;
        bool immediate = false;
        bool workout = false;
        int fadeMs = 0;
        std::optional<QUrl> file;
        std::function<void()> onVisible;
    };

    virtual ~CompanionPlayback() = default;

    // Ends once the clip is visible, or dropped by rule or overtaken; throws when refused or failed.
    virtual QCoro::Task<void> play(QString kind, PlayOptions options, CancellationToken token = {}) = 0;
    virtual QCoro::Task<void> waitForClipEnd(QString kind, std::function<bool()> condition,
                                             CancellationToken token = {}) = 0;

    virtual void claim(QUuid owner, bool suspended) = 0;
    virtual void releaseOwner() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual bool isActive() const = 0;
    // The window that holds the playback, if any.
    virtual std::optional<QUuid> owner() const = 0;

    // What keeps the room engine from sending its idle work: an arrival, a workout, a trip or a scene
    // hand-over under way.
    virtual bool isArrivalPresenting() const = 0;
    virtual bool isWorkoutActive() const = 0;
    virtual bool isTripAway() const = 0;
    virtual bool isTripTransition() const = 0;
    virtual bool isHandingOver() const = 0;
    // The scene on stage; none before the first scene is shown.
    virtual std::optional<QString> sceneID() const = 0;
    // The name of the place on stage as the scene's labels give it.
    virtual QString sceneLabel() const = 0;
    virtual void clearScene(bool force) = 0;
    // Shows the text of `key` as the stage's status line.
    virtual void showStatus(const QString& key) = 0;

    // The owner's handlers: told when a clip shows (kind, duration when known, priority); asked at a
    // clip's end for the next clip. Replacing them drops the previous ones.
    using ClipStartedHandler = std::function<QCoro::Task<void>(QString, std::optional<qint64>, int)>;
    using ClipEndedHandler = std::function<QCoro::Task<std::optional<EngineClipRequest>>(QString)>;
    virtual void setClipHandlers(ClipStartedHandler started, ClipEndedHandler ended) = 0;

    virtual void setFiles(QHash<QString, QUrl> files) = 0;
    virtual std::optional<QString> currentKind() const = 0;
    // The kind of the request waiting for its cut, if any.
    virtual std::optional<QString> pendingRequestKind() const = 0;
    virtual bool hasReadyFile(const QString& kind) const = 0;
    // The local file recorded for the kind, if any.
    virtual std::optional<QUrl> file(const QString& kind) const = 0;
    virtual QSet<QString> readyKinds() const = 0;
    virtual void setMuted(bool muted) = 0;
    // The room's ambience plays only while active (paused for a dictation).
    virtual void setAmbienceActive(bool active) = 0;

    virtual QCoro::Task<bool> startSpeaking(CancellationToken token = {}) = 0;
    virtual void updateSpeechMotion(const SpeechSnapshot& snapshot) = 0;
    virtual void stopSpeaking() = 0;
    virtual QCoro::Task<void> stopSpeakingAndWait() = 0;

    virtual void resumeIdle() = 0;
    virtual QCoro::Task<void> enterNight(QString kit, std::optional<QUuid> owner, CancellationToken token = {}) = 0;
    virtual void endNight() = 0;

    // Scenes: begun and loaded on the live core, or on an off-screen core made for one change, which
    // the live core then takes over in one step.
    struct SceneSetup {
        std::optional<ClientScene> scene;
        QList<ClientClip> clips;
        QString kit;
        std::optional<JSONValue> voice;
        QList<JSONValue> interactions;
    };
    virtual int generation() const = 0;
    virtual QUuid sceneJourneyID() const = 0;
    virtual void setTripAwayFlag(bool away) = 0;
    // A fresh core of the same kind that shows nothing until a live core adopts it.
    virtual std::shared_ptr<CompanionPlayback> makeStaging() const = 0;
    // Answers the generation it began.
    virtual QCoro::Task<int> beginScene(SceneSetup setup, std::shared_ptr<CompanionMediaSource> media) = 0;
    virtual void applySceneLayout(const std::optional<ClientScene>& scene,
                                  const std::optional<ClientHub>& fallback) = 0;
    // Loads the scene's poster, stills and clip files; answers whether a poster shows.
    virtual QCoro::Task<bool> loadStageScene(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                             int generation, std::shared_ptr<CompanionMediaSource> media,
                                             bool staging) = 0;
    // Switches to the staged core's players in one step, calling `onSwitch` at that moment. Throws when
    // the switch cannot happen.
    virtual QCoro::Task<void> adoptStage(std::shared_ptr<CompanionPlayback> staged, ClientScene scene, bool animated,
                                         bool hasPoster, bool walkRequired, bool forceWalk,
                                         std::function<void()> onSwitch) = 0;
    // Fetches the files of the scene's clips of one kind.
    virtual QCoro::Task<void> loadClips(QString kind, ClientScene scene, std::shared_ptr<CompanionMediaSource> media,
                                        CancellationToken token = {}) = 0;
    // Fetches the scene's remaining clip files.
    virtual QCoro::Task<void> prefetchScene(ClientScene scene, std::shared_ptr<CompanionMediaSource> media) = 0;
    // The local files of the scene on stage.
    virtual QSet<QString> mediaFiles() const = 0;

    virtual void beginWorkout() = 0;
    virtual void endWorkout() = 0;
    virtual QCoro::Task<void> playWorkoutClip(QString kind, bool once, CancellationToken token = {}) = 0;
};

} // namespace palvine
