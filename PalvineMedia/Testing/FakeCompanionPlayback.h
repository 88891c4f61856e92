#pragma once

#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "Platform/Async/CancellationError.h"

#include <QStringList>

namespace palvine {

// The companion's playback for logic tests of its callers (application model, room engine,
// desktop renderer): records what it is asked and answers from plain fields, with no video.
class FakeCompanionPlayback final : public CompanionPlayback {
public:
    struct PlayCall {
        QString kind;
        PlayOptions options;
    };

    // Set to make play() fail with this error instead of showing the clip.
    std::exception_ptr playFailure;
    bool speakingStarts = true;

    QList<PlayCall> plays;
    QList<SpeechSnapshot> snapshots;
    QStringList calls;
    QHash<QString, QUrl> files;
    std::optional<QString> visibleKind;
    std::optional<QString> pendingRequest;
    std::optional<QUuid> holder;
    bool suspended = false;
    bool muted = true;
    std::optional<bool> ambienceActive;
    bool speaking = false;
    bool workout = false;
    bool nightHolding = false;
    bool arrivalPresenting = false;
    bool tripAway = false;
    bool tripTransition = false;
    bool handingOver = false;
    std::optional<QString> stageScene;
    QString stageLabel;
    std::optional<QString> statusKey;
    std::exception_ptr nightFailure;
    int sceneGeneration = 0;
    QUuid journey = QUuid::createUuid();
    // Staging cores made by makeStaging(), newest last; set to make adoptStage() fail.
    mutable QList<std::shared_ptr<FakeCompanionPlayback>> stagings;
    std::exception_ptr adoptFailure;
    // Called inside adoptStage() before the switch, to change the world mid-change.
    std::function<void()> duringAdopt;
    ClipStartedHandler clipStarted;
    ClipEndedHandler clipEnded;

    QCoro::Task<void> play(QString kind, PlayOptions options, CancellationToken token = {}) override
    {
        plays.append({kind, options});
        token.checkCancelled();
        if (playFailure)
            std::rethrow_exception(playFailure);
        if (options.onVisible)
            options.onVisible();
        visibleKind = kind;
        co_return;
    }
    QCoro::Task<void> waitForClipEnd(QString kind, std::function<bool()> condition,
                                     CancellationToken token = {}) override
    {
        calls.append(QString::fromLatin1("waitForClipEnd:") + kind);
        token.checkCancelled();
        if (!condition())
            throw CancellationError();
        co_return;
    }
    void claim(QUuid newOwner, bool isSuspended) override
    {
        holder = newOwner;
        suspended = isSuspended;
    }
    void releaseOwner() override { holder.reset(); }
    void suspend() override { suspended = true; }
    void resume() override { suspended = false; }
    bool isActive() const override { return holder && !suspended; }
    std::optional<QUuid> owner() const override { return holder; }
    bool isArrivalPresenting() const override { return arrivalPresenting; }
    bool isWorkoutActive() const override { return workout; }
    bool isTripAway() const override { return tripAway; }
    bool isTripTransition() const override { return tripTransition; }
    bool isHandingOver() const override { return handingOver; }
    std::optional<QString> sceneID() const override { return stageScene; }
    QString sceneLabel() const override { return stageLabel; }
    void setClipHandlers(ClipStartedHandler started, ClipEndedHandler ended) override
    {
        clipStarted = std::move(started);
        clipEnded = std::move(ended);
    }
    void showStatus(const QString& key) override { statusKey = key; }
    void clearScene(bool force) override
    {
        calls.append(QString::fromLatin1(force ? "clearScene:force" : "clearScene"));
        if (!force)
            journey = QUuid::createUuid();
    }
    void setFiles(QHash<QString, QUrl> newFiles) override { files = std::move(newFiles); }
    std::optional<QString> currentKind() const override { return visibleKind; }
    std::optional<QString> pendingRequestKind() const override { return pendingRequest; }
    bool hasReadyFile(const QString& kind) const override { return files.contains(kind); }
    std::optional<QUrl> file(const QString& kind) const override
    {
        return files.contains(kind) ? std::optional<QUrl>(files.value(kind)) : std::nullopt;
    }
    QSet<QString> readyKinds() const override
    {
        QSet<QString> kinds;
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            kinds.insert(it.key());
        return kinds;
    }
    void setMuted(bool value) override { muted = value; }
    void setAmbienceActive(bool active) override { ambienceActive = active; }
    QCoro::Task<bool> startSpeaking(CancellationToken = {}) override
    {
        calls.append(QString::fromLatin1("startSpeaking"));
        speaking = speakingStarts;
        co_return speakingStarts;
    }
    void updateSpeechMotion(const SpeechSnapshot& snapshot) override { snapshots.append(snapshot); }
    void stopSpeaking() override
    {
        calls.append(QString::fromLatin1("stopSpeaking"));
        speaking = false;
    }
    QCoro::Task<void> stopSpeakingAndWait() override
    {
        stopSpeaking();
        co_return;
    }
    void resumeIdle() override { calls.append(QString::fromLatin1("resumeIdle")); }
    QCoro::Task<void> enterNight(QString kit, std::optional<QUuid>, CancellationToken = {}) override
    {
        calls.append(QString::fromLatin1("enterNight:") + kit);
        if (nightFailure)
            std::rethrow_exception(nightFailure);
        nightHolding = true;
        co_return;
    }
    void endNight() override
    {
        calls.append(QString::fromLatin1("endNight"));
        nightHolding = false;
    }
    int generation() const override { return sceneGeneration; }
    QUuid sceneJourneyID() const override { return journey; }
    void setTripAwayFlag(bool away) override { tripAway = away; }
    std::shared_ptr<CompanionPlayback> makeStaging() const override
    {
        auto staging = std::make_shared<FakeCompanionPlayback>();
        stagings.append(staging);
        return staging;
    }
    QCoro::Task<int> beginScene(SceneSetup setup, std::shared_ptr<CompanionMediaSource>) override
    {
        calls.append(QString::fromLatin1("beginScene:") + (setup.scene ? setup.scene->id : QString()));
        stageScene = setup.scene ? std::optional<QString>(setup.scene->id) : std::nullopt;
        co_return ++sceneGeneration;
    }
    void applySceneLayout(const std::optional<ClientScene>& scene, const std::optional<ClientHub>&) override
    {
        calls.append(QString::fromLatin1("layout:") + (scene ? scene->id : QString()));
    }
    // A staging load fetches every ready clip of the scene through the media source, as the real load
    // does; the live load keeps the files the test set.
    QCoro::Task<bool> loadStageScene(std::optional<ClientScene> scene, std::optional<ClientHub>, int,
                                     std::shared_ptr<CompanionMediaSource> media, bool staging) override
    {
        calls.append(QString::fromLatin1(staging ? "loadStaging:" : "load:") + (scene ? scene->id : QString()));
        if (staging && scene && media) {
            files.clear();
            for (const ClientClip& clip : scene->clips) {
                if (clip.status == QLatin1String("ready") && clip.url)
                    files.insert(clip.kind, co_await media->localFile(*clip.url));
            }
        }
        co_return false;
    }
    QCoro::Task<void> adoptStage(std::shared_ptr<CompanionPlayback> staged, ClientScene scene, bool animated,
                                 bool hasPoster, bool walkRequired, bool forceWalk,
                                 std::function<void()> onSwitch) override
    {
        calls.append(QString::fromLatin1("adoptStage:%1:%2%3%4%5")
                         .arg(scene.id)
                         .arg(int(animated))
                         .arg(int(hasPoster))
                         .arg(int(walkRequired))
                         .arg(int(forceWalk)));
        if (duringAdopt)
            duringAdopt();
        if (adoptFailure)
            std::rethrow_exception(adoptFailure);
        files = static_cast<FakeCompanionPlayback*>(staged.get())->files;
        stageScene = scene.id;
        if (onSwitch)
            onSwitch();
        co_return;
    }
    // Records the fetch; the file arrives when the test puts it into `files`.
    QCoro::Task<void> loadClips(QString kind, ClientScene scene, std::shared_ptr<CompanionMediaSource>,
                                CancellationToken = {}) override
    {
        calls.append(QString::fromLatin1("loadClips:%1:%2").arg(kind, scene.id));
        co_return;
    }
    QCoro::Task<void> prefetchScene(ClientScene scene, std::shared_ptr<CompanionMediaSource>) override
    {
        calls.append(QString::fromLatin1("prefetch:") + scene.id);
        co_return;
    }
    QSet<QString> mediaFiles() const override
    {
        QSet<QString> local;
        for (const QUrl& file : files)
            local.insert(file.toLocalFile());
        return local;
    }
    void beginWorkout() override { workout = true; }
    void endWorkout() override { workout = false; }
    QCoro::Task<void> playWorkoutClip(QString kind, bool once, CancellationToken = {}) override
    {
        calls.append(QString::fromLatin1(once ? "workoutOnce:" : "workoutLoop:") + kind);
        visibleKind = kind;
        co_return;
    }
};

} // namespace palvine
