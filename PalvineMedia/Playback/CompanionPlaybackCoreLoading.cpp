// Scene preparation and the loads of a scene's media: the reset before a new scene, its sounds and
// label, the stills and the clip files.
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

#include "PalvineMedia/Readiness/NativePlaybackEligibility.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <algorithm>

namespace palvine {

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

QString localText(const QString& key)
{
    return NativeCopy::text(key, NativeCopy::locale());
}

QStringList listOf(std::initializer_list<const char*> kinds)
{
    QStringList list;
    for (const char* kind : kinds)
        list.append(latin(kind));
    return list;
}

} // namespace

void CompanionPlaybackCore::resetMedia()
{
    endWorkout();
    endNight();
    m_tripAway = false;
    m_tripTransition = false;
    m_presentationFiles.reset();
    m_sound->clear();
    m_ambience->clear();
    advanceGeneration();
    m_arrivalPresenting = false;
    m_arrivalEntryPlaying = false;
    ++m_operation;
    clearScene(false);
    setSpeechActive(false);
    resetSpeechMotion();
    m_verifiedSpeechMotion.reset();
    m_idleDigest.reset();
    halt();
    forgetLoadedMedia();
}

QCoro::Task<int> CompanionPlaybackCore::prepareScene(std::optional<ClientScene> scene, QList<ClientClip> clips,
                                                     QString kit, std::optional<JSONValue> voice, bool soundOff,
                                                     QList<JSONValue> interactions, CompanionSound::Loader load,
                                                     CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (isActive() != m_ambience->isActive())
        m_ambience->setActive(isActive());
    m_ambience->configure(scene ? scene->ambienceUrl : std::nullopt, load);
    const int generation = m_generation;
    const QStringList kitPieces = kit.split(u'@', Qt::SkipEmptyParts);
    const QString kitKind = kitPieces.isEmpty() ? QString() : kitPieces.first();
    const bool hasSamples = kitKind == latin("dog") || kitKind == latin("cat");
    // A kit without samples, or sound switched off, installs no bank.
    std::optional<JSONValue> bank;
    if (hasSamples && !soundOff)
        bank = voice;
    m_sound->install(bank, load);
    m_soundPlans.clear();
    const QList<ClientClip> planned = scene ? scene->clips : clips;
    const QList<JSONValue> sceneInteractions = scene && scene->interactions ? *scene->interactions : interactions;
    for (const ClientClip& clip : planned) {
        QList<CompanionSoundCue> cues;
        bool failed = false;
        try {
            auto planning = m_planner->soundPlan(kit, clip, sceneInteractions);
            cues = co_await std::move(planning);
        } catch (...) {
            failed = true;
        }
        if (token.isCancelled() || m_generation != generation)
            co_return generation;
        m_soundPlans.insert(clip.kind, cues);
        if (failed)
            m_sound->markFailed();
    }
    if (token.isCancelled() || m_generation != generation)
        co_return generation;
    m_roomID = scene ? std::optional<QString>(scene->roomId) : std::nullopt;
    m_lookID = scene ? std::optional<QString>(scene->lookId) : std::nullopt;
    m_sceneID = scene ? std::optional<QString>(scene->id) : std::nullopt;
    emit changed();
    co_return generation;
}

void CompanionPlaybackCore::applySceneLayout(const std::optional<ClientScene>& scene,
                                             const std::optional<ClientHub>& fallback)
{
    double ratio = 16.0 / 9.0;
    if (scene)
        ratio = double(std::max<qint64>(scene->width, 1)) / double(std::max<qint64>(scene->height, 1));
    else if (fallback)
        ratio = double(std::max<qint64>(fallback->width, 1)) / double(std::max<qint64>(fallback->height, 1));
    if (!(ratio == m_aspectRatio))
        m_aspectRatio = ratio;
    static const QHash<QString, QString> labels{{latin("cloud-day"), latin("shell.cloud_day")},
                                                {latin("moon-night"), latin("shell.moon_night")},
                                                {latin("forest-picnic"), latin("shell.forest_picnic")}};
    const QString room = scene ? scene->roomId : QString();
    m_sceneLabel = localText(labels.value(room, latin("shell.private_space")));
    emit changed();
    emit stageChanged();
}

bool CompanionPlaybackCore::isLoadCurrent(int generation, const QUuid& lease) const
{
    return m_generation == generation && m_mediaLease == lease;
}

void CompanionPlaybackCore::finishDownloading(const QString& kind, int generation, const QUuid& lease)
{
    if (!isLoadCurrent(generation, lease))
        return;
    m_downloadingKinds.remove(kind);
    emit changed();
}

QCoro::Task<void> CompanionPlaybackCore::loadSceneMedia(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                                        QList<ClientClip> clips, int generation, bool coreOnly,
                                                        QStringList extraKinds,
                                                        std::shared_ptr<CompanionMediaSource> source,
                                                        ImageLoader loadImage, PosterShow showPoster,
                                                        CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    if (generation != m_generation || link.token().isCancelled())
        co_return;
    TaskGroup loads(link.token());
    loads.start(
        [=, this](CancellationToken token) { return loadPoster(scene, hub, generation, source, showPoster, token); });
    loads.start(
        [=, this](CancellationToken token) { return loadStills(scene, hub, generation, source, loadImage, token); });
    loads.start([=, this](CancellationToken token) -> QCoro::Task<void> {
        if (generation != m_generation || token.isCancelled())
            co_return;
        const QList<ClientClip> sceneClips = scene ? scene->clips : clips;
        const QSet<QString> interactionKinds = NativePlaybackEligibility::interactionKinds(
            scene && scene->interactions ? *scene->interactions : QList<JSONValue>());
        if (sceneClips.isEmpty()) {
            setStatusKey(m_style.noClips);
            co_return;
        }
        co_await loadClipFiles(sceneClips, interactionKinds, source, generation, coreOnly, extraKinds, false, token);
    });
    loads.start([=, this](CancellationToken token) -> QCoro::Task<void> {
        if (m_arrival->phase() == CompanionArrival::Phase::settled || !scene || generation != m_generation)
            co_return;
        QList<ClientClip> entry;
        for (const ClientClip& clip : scene->clips) {
            if (clip.kind == latin("enter_scene"))
                entry.append(clip);
        }
        const QSet<QString> interactionKinds =
            NativePlaybackEligibility::interactionKinds(scene->interactions.value_or(QList<JSONValue>()));
        const QStringList noExtras;
        co_await loadClipFiles(entry, interactionKinds, source, generation, true, noExtras, false, token);
    });
    try {
        co_await loads.join();
    } catch (...) {
        // Each load reports what the user should know through the status text.
    }
}

QCoro::Task<void> CompanionPlaybackCore::loadPoster(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                                    int generation, std::shared_ptr<CompanionMediaSource> source,
                                                    PosterShow showPoster, CancellationToken token)
{
    const QUuid lease = m_mediaLease;
    std::optional<QString> address = scene ? scene->keyframeUrl : std::nullopt;
    if (!address && hub)
        address = hub->posterUrl;
    if (!address)
        co_return;
    QUrl file;
    try {
        auto resolving = source->localFile(*address);
        file = co_await std::move(resolving);
    } catch (...) {
        if (!token.isCancelled() && isLoadCurrent(generation, lease))
            setStatusKey(latin("shell.media_could_not_be_loaded"));
        co_return;
    }
    if (token.isCancelled() || !isLoadCurrent(generation, lease))
        co_return;
    if (!showPoster || !showPoster(file)) {
        setStatusKey(latin("shell.media_could_not_be_loaded"));
        co_return;
    }
    m_supportFiles.insert(file);
    if (m_arrival->epoch() == generation)
        m_arrival->present(file, false, generation);
    co_await presentArrival(generation);
}

QCoro::Task<void> CompanionPlaybackCore::loadStills(std::optional<ClientScene> scene, std::optional<ClientHub> hub,
                                                    int generation, std::shared_ptr<CompanionMediaSource> source,
                                                    ImageLoader loadImage, CancellationToken token)
{
    const QUuid lease = m_mediaLease;
    if (token.isCancelled() || !isLoadCurrent(generation, lease))
        co_return;
    if (scene && scene->emptyKeyframeUrl) {
        std::optional<QUrl> file;
        try {
            auto resolving = source->localFile(*scene->emptyKeyframeUrl);
            file = co_await std::move(resolving);
        } catch (...) {
        }
        if (file) {
            if (token.isCancelled() || !isLoadCurrent(generation, lease))
                co_return;
            m_emptyFrame = loadImage ? loadImage(*file) : QImage();
            if (!m_emptyFrame.isNull() && m_arrival->epoch() == generation)
                m_arrival->present(*file, true, generation);
            m_supportFiles.insert(*file);
            emit changed();
        }
    }
    if (token.isCancelled() || !isLoadCurrent(generation, lease))
        co_return;
    if (m_tripAway)
        showEmptyFrame();
    std::optional<QString> matteAddress = scene ? scene->alphaUrl : std::nullopt;
    if (!matteAddress && hub)
        matteAddress = hub->alphaUrl;
    if (!matteAddress)
        co_return;
    QUrl file;
    std::optional<TouchMatte> matte;
    try {
        auto resolving = source->localFile(*matteAddress);
        file = co_await std::move(resolving);
        auto reading = source->touchMatte(file);
        matte = co_await std::move(reading);
    } catch (...) {
        co_return;
    }
    if (token.isCancelled() || !isLoadCurrent(generation, lease))
        co_return;
    m_touchMatte = std::move(matte);
    m_supportFiles.insert(file);
    emit changed();
}

QCoro::Task<void> CompanionPlaybackCore::loadClipFiles(QList<ClientClip> clips, QSet<QString> interactionKinds,
                                                       std::shared_ptr<CompanionMediaSource> source, int generation,
                                                       bool coreOnly, QStringList extraKinds, bool skipEligibility,
                                                       CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    const QUuid lease = m_mediaLease;
    const auto current = [&] { return isLoadCurrent(generation, lease); };
    const auto resumable = [&] { return current() && !token.isCancelled(); };

    QStringList kinds;
    if (coreOnly) {
        kinds = listOf({"idle", "look_in", "look_out", "enter_scene", "exit_scene"});
    } else {
        kinds = listOf({"idle", "look_in", "look_out"});
        for (const QString& kind : m_style.fullLoadOrder) {
            if (kind != latin("idle"))
                kinds.append(kind);
        }
        const QStringList standard = kinds;
        for (const QString& kind : extraKinds) {
            if (!standard.contains(kind))
                kinds.append(kind);
        }
        const QStringList withExtras = kinds;
        for (const ClientClip& clip : clips) {
            if (!withExtras.contains(clip.kind))
                kinds.append(clip.kind);
        }
    }

    for (const QString& kind : kinds) {
        if (!current())
            co_return;
        if (m_files.contains(kind) || m_downloadingKinds.contains(kind))
            continue;
        const auto chosen = std::find_if(clips.begin(), clips.end(), [&](const ClientClip& clip) {
            return clip.kind == kind && clip.status == latin("ready");
        });
        if (chosen == clips.end() || !chosen->url)
            continue;
        if (!skipEligibility && !NativePlaybackEligibility::isEligible(*chosen))
            continue;
        if (interactionKinds.contains(kind))
            continue;
        const ClientClip clip = *chosen; // NOLINT(performance-unnecessary-copy-initialization): kept across the await
        m_downloadingKinds.insert(kind);
        emit changed();

        bool failed = false;
        QUrl file;
        try {
            auto resolving = source->localFile(*clip.url);
            file = co_await std::move(resolving);
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            if (!resumable()) {
                finishDownloading(kind, generation, lease);
                co_return;
            }
            m_downloadingKinds.remove(kind);
            emit changed();
            try {
                auto proving = m_videoReadiness.proof(file, token);
                co_await std::move(proving);
            } catch (...) {
                failed = true;
            }
        }
        if (failed) {
            if (kind == latin("idle") && current())
                setStatusKey(m_style.idleUnavailable);
            finishDownloading(kind, generation, lease);
            continue;
        }
        if (!resumable()) {
            finishDownloading(kind, generation, lease);
            co_return;
        }
        m_files.insert(kind, file);
        m_clips.insert(kind, clip);
        emit changed();

        if (kind == latin("idle")) {
            std::optional<QString> digest;
            try {
                auto hashing = source->digest(file);
                digest = co_await std::move(hashing);
            } catch (...) {
            }
            if (!resumable()) {
                finishDownloading(kind, generation, lease);
                co_return;
            }
            m_idleDigest = digest;
        } else if (kind == latin("speak_loop") && clip.speechMotion) {
            const SpeechMotion motion = *clip.speechMotion;
            std::optional<QString> digest;
            try {
                auto hashing = source->digest(file);
                digest = co_await std::move(hashing);
            } catch (...) {
            }
            if (!current()) {
                finishDownloading(kind, generation, lease);
                co_return;
            }
            if (digest) {
                const double duration = double(clip.durationMs.value_or(0));
                ReviewedSpeechWindows windows;
                if (duration > 0 && *digest == motion.sourceSha256 && digest->size() == 64) {
                    windows.closedWindows = SpeechWindowMath::validWindows(motion.closedWindows, duration);
                    if (motion.idleSourceSha256 && m_idleDigest && *motion.idleSourceSha256 == *m_idleDigest)
                        windows.idleExitWindows = SpeechWindowMath::validWindows(motion.idleExitWindows, duration);
                }
                m_verifiedSpeechMotion = windows;
                emit changed();
            }
        }
        if (!resumable()) {
            finishDownloading(kind, generation, lease);
            co_return;
        }
        if (kind == latin("idle")) {
            if (m_arrival->phase() != CompanionArrival::Phase::settled) {
                co_await presentArrival(generation);
            } else if (m_owner && !m_suspended && !m_tripAway) {
                PlayOptions options;
                options.priority = 2;
                try {
                    co_await play(latin("idle"), options, token);
                } catch (...) {
                }
            }
            if (m_life.isCancelled())
                co_return;
        }
        finishDownloading(kind, generation, lease);
    }
    if (m_files.isEmpty() && current())
        setStatusKey(m_style.noneLoaded);
}

QCoro::Task<void> CompanionPlaybackCore::loadClips(QString kind, ClientScene scene,
                                                   std::shared_ptr<CompanionMediaSource> source,
                                                   CancellationToken token)
{
    QList<ClientClip> clips;
    for (const ClientClip& clip : scene.clips) {
        if (clip.kind == kind)
            clips.append(clip);
    }
    const QSet<QString> interactionKinds =
        NativePlaybackEligibility::interactionKinds(scene.interactions.value_or(QList<JSONValue>()));
    const QStringList extra{kind};
    co_await loadClipFiles(clips, interactionKinds, source, m_generation, false, extra, false, token);
}

QCoro::Task<void> CompanionPlaybackCore::loadScene(ClientScene scene, QStringList extraKinds,
                                                   std::shared_ptr<CompanionMediaSource> source,
                                                   CancellationToken token)
{
    const QSet<QString> interactionKinds =
        NativePlaybackEligibility::interactionKinds(scene.interactions.value_or(QList<JSONValue>()));
    co_await loadClipFiles(scene.clips, interactionKinds, source, m_generation, false, extraKinds, false, token);
}

QCoro::Task<void> CompanionPlaybackCore::loadSceneUnfiltered(ClientScene scene, QStringList extraKinds,
                                                             std::shared_ptr<CompanionMediaSource> source,
                                                             CancellationToken token)
{
    const QSet<QString> none;
    co_await loadClipFiles(scene.clips, none, source, m_generation, false, extraKinds, true, token);
}

} // namespace palvine
