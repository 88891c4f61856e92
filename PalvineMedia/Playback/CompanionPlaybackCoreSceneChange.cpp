// Changing the scene: taking over the media of a staged core, and the look change, walk, dissolve
// and cross-fade that show the change.
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeLookTransition.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"

#include <QFile>
#include <QImage>

namespace palvine {

using namespace std::chrono_literals;

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

void CompanionPlaybackCore::adoptMedia(const CompanionPlaybackCore& staged)
{
    m_mediaLease = QUuid::createUuid();
    m_downloadingKinds.clear();
    m_sound->adopt(*staged.m_sound);
    m_soundPlans = staged.m_soundPlans;
    m_files = staged.m_files;
    m_supportFiles = staged.m_supportFiles;
    m_clips = staged.m_clips;
    m_idleDigest = staged.m_idleDigest;
    m_verifiedSpeechMotion = staged.m_verifiedSpeechMotion;
    m_ambience->adopt(*staged.m_ambience, true);
    m_roomID = staged.m_roomID;
    m_lookID = staged.m_lookID;
    m_sceneID = staged.m_sceneID;
    m_emptyFrame = staged.m_emptyFrame;
    m_touchMatte = staged.m_touchMatte;
    m_aspectRatio = staged.m_aspectRatio;
    m_sceneLabel = staged.m_sceneLabel;
    emit changed();
    emit stageChanged();
}

bool CompanionPlaybackCore::isSceneChangeCurrent(const QUuid& journey, int generation,
                                                 const std::optional<QUuid>& owner,
                                                 const CancellationToken& token) const
{
    return m_sceneJourneyID == journey && m_generation == generation && m_owner == owner && isActive() &&
           !token.isCancelled();
}

bool CompanionPlaybackCore::isCurrent(const SceneChange& change) const
{
    return isSceneChangeCurrent(change.journey, change.generation, change.owner, change.token);
}

void CompanionPlaybackCore::unloadMedia()
{
    advanceGeneration();
    m_arrivalPresenting = false;
    m_arrivalEntryPlaying = false;
    endWorkout();
    m_night = CompanionNightState();
    m_tripAway = false;
    m_tripTransition = false;
    m_presentationFiles.reset();
    m_sound->clear();
    m_ambience->clear();
    ++m_operation;
    clearScene(true);
    setSpeechActive(false);
    resetSpeechMotion();
    m_verifiedSpeechMotion.reset();
    m_idleDigest.reset();
    halt();
    forgetLoadedMedia();
}

std::function<void()> CompanionPlaybackCore::adoptAndAnnounce(CompanionPlaybackCore* staged,
                                                              std::function<void()> onAdopt)
{
    const QPointer<CompanionPlaybackCore> from(staged);
    return [this, from, onAdopt = std::move(onAdopt)] {
        if (from)
            adoptMedia(*from);
        if (onAdopt)
            onAdopt();
    };
}

QCoro::Task<void> CompanionPlaybackCore::playSceneStep(QString kind, bool immediate, int fadeMs,
                                                       std::optional<QUrl> file, std::function<void()> onVisible,
                                                       CancellationToken token)
{
    PlayOptions options;
    options.priority = 2;
    options.scene = true;
    options.immediate = immediate;
    options.fadeMs = fadeMs;
    options.file = std::move(file);
    options.onVisible = std::move(onVisible);
    co_await play(kind, options, token);
}

QCoro::Task<void> CompanionPlaybackCore::awaitSceneClipEnd(QString kind, SceneChange change)
{
    const std::function<bool()> condition = [this, change] { return isCurrent(change); };
    co_await waitForClipEnd(kind, condition, change.token);
}

QCoro::Task<void> CompanionPlaybackCore::runLookChange(QStringList steps, QString fromLook,
                                                       CompanionPlaybackCore* staged, std::function<void()> onAdopt,
                                                       SceneChange change)
{
    const std::function<void()> none;
    if (steps.contains(latin("look_out"))) {
        co_await playSceneStep(latin("look_out"), false, 0, std::nullopt, none, change.token);
        co_await awaitSceneClipEnd(latin("look_out"), change);
    }
    if (steps.contains(latin("look_in"))) {
        const std::optional<QUrl> file = staged->file(latin("look_in"));
        const bool immediate = fromLook != latin("base");
        const std::function<void()> adopt = adoptAndAnnounce(staged, onAdopt);
        co_await playSceneStep(latin("look_in"), immediate, 0, file, adopt, change.token);
        co_await awaitSceneClipEnd(latin("look_in"), change);
        co_await playSceneStep(latin("idle"), true, 0, std::nullopt, none, change.token);
    } else {
        const std::optional<QUrl> file = staged->file(latin("idle"));
        const std::function<void()> adopt = adoptAndAnnounce(staged, onAdopt);
        co_await playSceneStep(latin("idle"), true, 0, file, adopt, change.token);
    }
}

QCoro::Task<void> CompanionPlaybackCore::runExitPhase(SceneChange change)
{
    const std::function<void()> none;
    co_await playSceneStep(latin("exit_scene"), false, 0, std::nullopt, none, change.token);
    co_await awaitSceneClipEnd(latin("exit_scene"), change);
}

QCoro::Task<void> CompanionPlaybackCore::runDissolvePhase(CompanionPlaybackCore* staged, qint64 dissolveMs,
                                                          SceneChange change)
{
    if (m_emptyFrame.isNull() || !staged || staged->m_emptyFrame.isNull())
        throw PalvineError::invalidResponse();
    auto& first = m_sceneLayers[0];
    auto& second = m_sceneLayers[1];
    first.animation.reset();
    first.contents = m_emptyFrame;
    first.opacity = 1;
    second.contents = staged->m_emptyFrame;
    m_ambience->adopt(*staged->m_ambience, true);
    animateOpacity(second, 0, 1, int(std::clamp<qint64>(dissolveMs, 0, INT_MAX)));
    emit stageChanged();
    co_await holdFor(dissolveMs, change);
}

QCoro::Task<void> CompanionPlaybackCore::runEnterPhase(CompanionPlaybackCore* staged, std::function<void()> onAdopt,
                                                       SceneChange change)
{
    const std::optional<QUrl> file = staged->file(latin("enter_scene"));
    const std::function<void()> adopt = adoptAndAnnounce(staged, onAdopt);
    co_await playSceneStep(latin("enter_scene"), true, 0, file, adopt, change.token);
    co_await awaitSceneClipEnd(latin("enter_scene"), change);
    const std::function<void()> none;
    co_await playSceneStep(latin("idle"), true, 0, std::nullopt, none, change.token);
}

QCoro::Task<void> CompanionPlaybackCore::runFallbackPhase(CompanionPlaybackCore* staged, qint64 dissolveMs,
                                                          std::function<void()> onAdopt, SceneChange change)
{
    const std::function<void()> none;
    co_await playSceneStep(latin("idle"), false, 0, std::nullopt, none, change.token);
    if (!isCurrent(change))
        throw CancellationError();
    const std::optional<QUrl> file = staged->file(latin("idle"));
    const std::function<void()> adopt = adoptAndAnnounce(staged, onAdopt);
    const int fadeMs = int(std::clamp<qint64>(dissolveMs, 0, INT_MAX));
    co_await playSceneStep(latin("idle"), true, fadeMs, file, adopt, change.token);
    co_await holdFor(dissolveMs, change);
}

QCoro::Task<void> CompanionPlaybackCore::holdFor(qint64 milliseconds, SceneChange change)
{
    const double deadline = uptimeSeconds() + double(milliseconds) / 1000;
    while (uptimeSeconds() < deadline) {
        if (!isCurrent(change))
            throw CancellationError();
        co_await m_clock->sleep(20ms, change.token);
    }
    if (!isCurrent(change))
        throw CancellationError();
}

QCoro::Task<void> CompanionPlaybackCore::switchScene(CompanionPlaybackCore* staged, ClientScene scene, bool animated,
                                                     bool instantAllowed, bool walkRequired, bool forceWalk,
                                                     std::function<void()> onAdopt, CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (m_arrival->phase() != CompanionArrival::Phase::settled || m_tripAway || m_tripTransition || !staged ||
        !staged->m_files.contains(latin("idle")) || !m_owner)
        throw PalvineError::invalidResponse();

    if (!forceWalk && m_lookID) {
        const bool sameRoom = m_roomID && *m_roomID == scene.roomId;
        const std::optional<QStringList> steps = NativeLookTransition::steps(*m_lookID, scene.lookId, sameRoom);
        if (steps) {
            if (!isActive() || isHandingOver())
                std::rethrow_exception(notReady());
            if (steps->contains(latin("look_out")) && !m_files.contains(latin("look_out")))
                std::rethrow_exception(notReady());
            if (steps->contains(latin("look_in")) && !staged->m_files.contains(latin("look_in")))
                std::rethrow_exception(notReady());
            const QString fromLook = *m_lookID;
            clearScene(true);
            setSpeechActive(false);
            resetSpeechMotion();
            const SceneChange change{m_sceneJourneyID, m_generation, m_owner, token};
            const SceneHandover::Check check = [this, change] { return isCurrent(change); };
            const SceneHandover::Body body = [this, steps = *steps, fromLook, staged, onAdopt, change] {
                return runLookChange(steps, fromLook, staged, onAdopt, change);
            };
            co_await m_sceneFlow->runSingleStep(check, body, token);
            co_return;
        }
    }

    if (animated) {
        if (!isActive() || isHandingOver())
            throw CancellationError();
        clearScene(true);
        setSpeechActive(false);
        resetSpeechMotion();
        const SceneChange change{m_sceneJourneyID, m_generation, m_owner, token};
        std::exception_ptr failure;
        try {
            const bool exitReady = m_roomID && (*m_roomID != scene.roomId || forceWalk) &&
                                   m_files.contains(latin("exit_scene")) &&
                                   staged->m_files.contains(latin("enter_scene"));
            auto planning =
                m_planner->sceneWalkPlan(scene, exitReady, !m_emptyFrame.isNull(), !staged->m_emptyFrame.isNull());
            const SceneWalkPlan plan = co_await std::move(planning);
            if (walkRequired && !plan.walk)
                std::rethrow_exception(notReady());
            if (!isCurrent(change))
                throw CancellationError();
            const qint64 dissolveMs = plan.dissolveMs;
            const SceneHandover::Check check = [this, change] { return isCurrent(change); };
            const SceneHandover::Body exit = [this, change] { return runExitPhase(change); };
            const SceneHandover::Body dissolve = [this, staged, dissolveMs, change] {
                return runDissolvePhase(staged, dissolveMs, change);
            };
            const SceneHandover::Body enter = [this, staged, onAdopt, change] {
                return runEnterPhase(staged, onAdopt, change);
            };
            const SceneHandover::Body fallback = [this, staged, dissolveMs, onAdopt, change] {
                return runFallbackPhase(staged, dissolveMs, onAdopt, change);
            };
            co_await m_sceneFlow->handOver(plan.walk, check, exit, dissolve, enter, fallback, token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (m_life.isCancelled())
            throw CancellationError();
        if (m_sceneJourneyID == change.journey)
            blankSceneLayers();
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }

    if (instantAllowed) {
        unloadMedia();
        adoptMedia(*staged);
        if (onAdopt)
            onAdopt();
        co_return;
    }
    throw PalvineError::invalidResponse();
}

// Room-engine scene operations -----------------------------------------------------------------------

std::shared_ptr<CompanionPlayback> CompanionPlaybackCore::makeStaging() const
{
    return std::make_shared<CompanionPlaybackCore>(m_planner, m_style, m_players, m_clock);
}

QCoro::Task<int> CompanionPlaybackCore::beginScene(SceneSetup setup, std::shared_ptr<CompanionMediaSource> media)
{
    CompanionSound::Loader load = [media](QString address) -> QCoro::Task<QByteArray> {
        const QUrl file = co_await media->localFile(std::move(address));
        QFile reader(file.toLocalFile());
        if (!reader.open(QIODevice::ReadOnly))
            throw PlatformError(QString::fromLatin1("fileReadCorruptFile"));
        co_return reader.readAll();
    };
    const int begun =
        co_await prepareScene(std::move(setup.scene), std::move(setup.clips), std::move(setup.kit),
                              std::move(setup.voice), false, std::move(setup.interactions), std::move(load));
    co_return begun;
}

QCoro::Task<bool> CompanionPlaybackCore::loadStageScene(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                                        int generation, std::shared_ptr<CompanionMediaSource> media,
                                                        bool staging)
{
    auto shown = std::make_shared<bool>(false);
    ImageLoader loadImage = [](const QUrl& file) { return QImage(file.toLocalFile()); };
    PosterShow showPoster = [shown](const QUrl& file) {
        *shown = !QImage(file.toLocalFile()).isNull();
        return *shown;
    };
    const QList<ClientClip> none;
    const QStringList noExtras;
    co_await loadSceneMedia(std::move(scene), std::move(hub), none, generation, staging, noExtras, std::move(media),
                            std::move(loadImage), std::move(showPoster));
    co_return *shown;
}

QCoro::Task<void> CompanionPlaybackCore::adoptStage(std::shared_ptr<CompanionPlayback> staged, ClientScene scene,
                                                    bool animated, bool hasPoster, bool walkRequired, bool forceWalk,
                                                    std::function<void()> onSwitch)
{
    auto* core = dynamic_cast<CompanionPlaybackCore*>(staged.get());
    if (!core)
        throw PalvineError::invalidResponse();
    co_await switchScene(core, std::move(scene), animated, hasPoster, walkRequired, forceWalk, std::move(onSwitch));
}

QCoro::Task<void> CompanionPlaybackCore::prefetchScene(ClientScene scene, std::shared_ptr<CompanionMediaSource> media)
{
    const QStringList noExtras;
    co_await loadScene(std::move(scene), noExtras, std::move(media));
}

QSet<QString> CompanionPlaybackCore::mediaFiles() const
{
    QSet<QString> files;
    for (const QUrl& file : m_files)
        files.insert(file.toLocalFile());
    for (const QUrl& file : m_supportFiles)
        files.insert(file.toLocalFile());
    return files;
}

} // namespace palvine
