#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

#include "PalvineMedia/Sound/CueMixer.h"
#include "PalvineMedia/Sound/MediaPlayerPlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

using namespace std::chrono_literals;

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

bool isLoopKind(const QString& kind)
{
    return kind == latin("idle") || kind == latin("sleep_loop") || kind == latin("speak_loop");
}

bool isSceneTransitionKind(const QString& kind)
{
    return kind == latin("enter_scene") || kind == latin("exit_scene") || kind == latin("look_in") ||
           kind == latin("look_out");
}

std::exception_ptr cancellation()
{
    return std::make_exception_ptr(CancellationError());
}

std::exception_ptr invalidResponse()
{
    return std::make_exception_ptr(PalvineError::invalidResponse());
}

CompanionPlayback::PlayOptions plainRequest(int priority)
{
    CompanionPlayback::PlayOptions options;
    options.priority = priority;
    return options;
}

} // namespace

std::optional<QString> CompanionNightState::enter(const QString& kit, const QSet<QString>& readyKinds)
{
    lit = true;
    if (kit.contains(latin("memorial"))) {
        holding = false;
        return std::nullopt;
    }
    holding = readyKinds.contains(latin("sleep_loop"));
    if (!holding)
        return std::nullopt;
    return readyKinds.contains(latin("sleepy_yawn")) ? latin("sleepy_yawn") : latin("sleep_loop");
}

CompanionPlaybackCore::Linked CompanionPlaybackCore::linked(const CancellationToken& token) const
{
    Linked result{CancellationSource(token), {}};
    result.life = m_life.token().onCancel([source = result.source]() mutable { source.cancel(); });
    return result;
}

CompanionPlaybackCore::CompanionPlaybackCore(std::shared_ptr<CompanionPlaybackPlanning> planner, Style style,
                                             std::shared_ptr<SlotPlayerFactory> players, std::shared_ptr<Clock> clock,
                                             CuePlaybackFactory cues, CuePlaybackFactory ambience, QObject* parent)
    : QObject(parent), m_planner(std::move(planner)), m_style(std::move(style)), m_players(std::move(players)),
      m_clock(std::move(clock)), m_tasks(m_life.token())
{
    m_arrival = std::make_unique<CompanionArrival>(
        nullptr, [clock = m_clock] { return std::chrono::duration<double>(clock->monotonicNow()).count(); });
    m_sound = std::make_unique<CompanionSound>(cues ? std::move(cues) : CueMixer::factory(), m_clock);
    m_ambience =
        std::make_unique<RoomAmbience>(ambience ? std::move(ambience) : MediaPlayerPlayback::factory(), m_clock);
    for (auto& slot : m_slots) {
        slot.player = m_players->makePlayer();
        slot.player->setParent(nullptr);
        slot.layer.player = slot.player.get();
        connect(slot.player.get(), &SlotPlayer::frameChanged, this, &CompanionPlaybackCore::stageChanged);
    }
    m_statusText = NativeCopy::text(latin("shell.waiting_for_media"), NativeCopy::locale());
    m_sceneLabel = NativeCopy::text(latin("shell.private_space"), NativeCopy::locale());
}

CompanionPlaybackCore::~CompanionPlaybackCore()
{
    // Waiters wake with CancellationError while every member is still alive, then nothing is connected.
    m_life.cancel();
    m_tasks.cancel();
    disconnect(m_endObserver);
    for (auto& slot : m_slots)
        slot.player->disconnect(this);
    m_sound->stopClock();
    m_ambience->stop();
}

double CompanionPlaybackCore::uptimeSeconds() const
{
    return std::chrono::duration<double>(m_clock->monotonicNow()).count();
}

std::exception_ptr CompanionPlaybackCore::notReady() const
{
    return m_style.notReady ? m_style.notReady() : invalidResponse();
}

void CompanionPlaybackCore::setStatusKey(const QString& key)
{
    const QString text = NativeCopy::text(key, NativeCopy::locale());
    if (text == m_statusText)
        return;
    m_statusText = text;
    emit changed();
}

void CompanionPlaybackCore::setBoundaryReady(std::optional<qint64> value)
{
    m_boundaryReady = value;
}

void CompanionPlaybackCore::startTask(std::function<QCoro::Task<void>(CancellationToken)> body)
{
    m_tasks.start([body = std::move(body)](CancellationToken token) -> QCoro::Task<void> {
        try {
            co_await body(token);
        } catch (...) {
            // Unstructured work reports nothing; its errors end it.
        }
    });
}

// Queries.

void CompanionPlaybackCore::setFiles(QHash<QString, QUrl> files)
{
    m_files = std::move(files);
    emit changed();
}

void CompanionPlaybackCore::setClips(QHash<QString, ClientClip> clips)
{
    m_clips = std::move(clips);
    emit changed();
}

std::optional<QUrl> CompanionPlaybackCore::file(const QString& kind) const
{
    const auto found = m_files.constFind(kind);
    if (found == m_files.constEnd())
        return std::nullopt;
    return *found;
}

QSet<QString> CompanionPlaybackCore::knownKinds() const
{
    QSet<QString> kinds;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        kinds.insert(it.key());
    return kinds;
}

bool CompanionPlaybackCore::hasReadyFile(const QString& kind) const
{
    const auto found = m_files.constFind(kind);
    if (found == m_files.constEnd())
        return false;
    return !m_presentationFiles || m_presentationFiles->contains(*found);
}

QSet<QString> CompanionPlaybackCore::readyKinds() const
{
    QSet<QString> kinds;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        if (hasReadyFile(it.key()))
            kinds.insert(it.key());
    }
    return kinds;
}

QSet<QUrl> CompanionPlaybackCore::referencedFiles() const
{
    QSet<QUrl> files = m_supportFiles;
    for (const auto& url : m_files)
        files.insert(url);
    return files;
}

std::optional<QString> CompanionPlaybackCore::currentKind() const
{
    if (m_current < 0)
        return std::nullopt;
    return m_slots[size_t(m_current)].kind;
}

bool CompanionPlaybackCore::isSleepHeld() const
{
    return m_night.holding && currentKind() == latin("sleep_loop");
}

std::optional<QString> CompanionPlaybackCore::pendingRequestKind() const
{
    if (!m_requests.pending)
        return std::nullopt;
    return m_requests.pending->kind;
}

// Ownership, suspension and reset.

void CompanionPlaybackCore::claim(QUuid owner, bool suspended)
{
    m_owner = owner;
    setBoundaryReady(m_visibleOperation);
    m_suspended = suspended;
    emit changed();
}

void CompanionPlaybackCore::releaseOwner()
{
    m_owner.reset();
    emit changed();
}

void CompanionPlaybackCore::suspend()
{
    m_suspended = true;
    emit changed();
}

void CompanionPlaybackCore::resume()
{
    m_suspended = false;
    setBoundaryReady(m_visibleOperation);
    emit changed();
}

void CompanionPlaybackCore::clearScene(bool force)
{
    if (m_workoutActive && !force)
        return;
    m_requests.cancel();
    m_sceneJourneyID = QUuid::createUuid();
    m_sceneFlow->reset();
    blankSceneLayers();
    emit changed();
}

void CompanionPlaybackCore::blankSceneLayers()
{
    for (auto& layer : m_sceneLayers) {
        layer.animation.reset();
        layer.opacity = 0;
        layer.contents = QImage();
    }
    emit stageChanged();
}

void CompanionPlaybackCore::showSceneStill(int index, QImage picture, double opacity)
{
    if (index < 0 || index >= sceneLayerCount)
        return;
    auto& layer = m_sceneLayers[size_t(index)];
    layer.animation.reset();
    layer.contents = std::move(picture);
    layer.opacity = opacity;
    emit stageChanged();
}

void CompanionPlaybackCore::invalidate()
{
    ++m_operation;
    clearScene(true);
}

void CompanionPlaybackCore::halt()
{
    m_sound->stopClock();
    for (auto& slot : m_slots)
        slot.player->pause();
    disconnect(m_endObserver);
    m_endObserver = {};
}

void CompanionPlaybackCore::stop(bool endingSpeech)
{
    if (endingSpeech)
        setSpeechActive(false);
    resetSpeechMotion();
    halt();
}

void CompanionPlaybackCore::setPresentationFiles(std::optional<QHash<QUrl, QUrl>> files)
{
    const bool wasSet = m_presentationFiles.has_value();
    m_presentationFiles = std::move(files);
    if (wasSet == m_presentationFiles.has_value())
        return;
    ++m_operation;
    clearScene(true);
    halt();
    emptySlots();
}

void CompanionPlaybackCore::forgetLoadedMedia()
{
    m_mediaLease = QUuid::createUuid();
    m_files.clear();
    m_downloadingKinds.clear();
    m_supportFiles.clear();
    m_clips.clear();
    m_emptyFrame = QImage();
    m_roomID.reset();
    m_lookID.reset();
    m_sceneID.reset();
    m_touchMatte.reset();
    setStatusKey(latin("shell.waiting_for_media"));
    emptySlots();
}

void CompanionPlaybackCore::emptySlots()
{
    m_current = -1;
    for (auto& slot : m_slots) {
        slot.player->replaceItem(QString());
        slot.layer.animation.reset();
        slot.layer.opacity = 0;
    }
    emit changed();
    emit stageChanged();
}

void CompanionPlaybackCore::resetSpeechMotion()
{
    if (m_exitTask) {
        m_exitTask->cancel();
        m_exitTask.reset();
    }
    m_speechClock = SpeechMotionClock();
    if (m_current >= 0 && currentKind() == latin("speak_loop"))
        m_slots[size_t(m_current)].player->setRate(1.0);
}

void CompanionPlaybackCore::setMuted(bool muted)
{
    m_muted = muted;
    m_sound->setEnabled(!muted);
    if (muted) {
        for (auto& slot : m_slots)
            slot.player->setMuted(true);
    }
    emit changed();
}

void CompanionPlaybackCore::setSpeechActive(bool active)
{
    m_speechActive = active;
    m_sound->setSpeaking(active);
    emit changed();
}

void CompanionPlaybackCore::setTrip(bool away, bool transition)
{
    m_tripAway = away;
    m_tripTransition = transition;
    emit changed();
}

// Clip presentation.

void CompanionPlaybackCore::dropPendingRequest(quint64 id)
{
    if (m_requests.isCurrent(id))
        m_requests.pending.reset();
    emit changed();
}

void CompanionPlaybackCore::pauseUnlessCurrent(qint64 operation, int slot, SlotPlayer* player,
                                               const CancellationToken& token)
{
    if (operation == m_operation && slot == m_current && !token.isCancelled())
        return;
    player->pause();
}

bool CompanionPlaybackCore::nightHoldAdmits(const QString& kind) const
{
    if (!m_night.holding)
        return true;
    if (kind == latin("sleep_loop"))
        return true;
    return kind == latin("sleepy_yawn") && currentKind() != latin("sleep_loop");
}

bool CompanionPlaybackCore::idleExitWindowOpen(const QString& kind) const
{
    if (kind != latin("idle") || currentKind() != latin("speak_loop") || m_current < 0 || !m_verifiedSpeechMotion)
        return false;
    const auto clip = m_clips.constFind(latin("speak_loop"));
    if (clip == m_clips.constEnd() || !clip->durationMs)
        return false;
    const double position = m_slots[size_t(m_current)].player->currentTime() * 1000;
    return SpeechWindowMath::contains(m_verifiedSpeechMotion->idleExitWindows, position, double(*clip->durationMs));
}

void CompanionPlaybackCore::animateOpacity(StageLayer& layer, double from, double to, int fadeMs)
{
    layer.animation.reset();
    layer.opacity = to;
    if (fadeMs > 0)
        layer.animation = OpacityAnimation{from, to, m_clock->monotonicNow(), std::chrono::milliseconds(fadeMs)};
}

void CompanionPlaybackCore::startSoundPlan(const QString& kind, int priority)
{
    m_playingPriority = priority;
    const QPointer<CompanionPlaybackCore> core(this);
    // The cue player's callbacks hold the core weakly: once it is gone they answer nothing.
    const auto position = [core, kind]() -> std::optional<double> {
        if (!core || !core->isActive() || core->currentKind() != kind || core->m_current < 0)
            return std::nullopt;
        return core->m_slots[size_t(core->m_current)].player->currentTime() * 1000;
    };
    const auto mute = [core, kind](double positionMs) {
        if (!core || core->m_current < 0)
            return;
        const auto clip = core->m_clips.constFind(kind);
        const bool hasClip = clip != core->m_clips.constEnd();
        const bool muted = core->m_muted || core->m_speechActive ||
                           (!core->m_backgroundEnabled && core->m_playingPriority <= 0) || !hasClip ||
                           !clip->hasAudio.value_or(false) || double(clip->motionOnsetMs.value_or(0)) > positionMs;
        core->m_slots[size_t(core->m_current)].player->setMuted(muted);
    };
    m_sound->schedule(m_soundPlans.value(kind), position, mute);
}

void CompanionPlaybackCore::observeEnd(qint64 operation, int generation, int slot, QString kind)
{
    disconnect(m_endObserver);
    m_endObserver = connect(m_slots[size_t(slot)].player.get(), &SlotPlayer::reachedEnd, this, [=, this] {
        startTask(
            [=, this](CancellationToken token) { return handleClipEnd(operation, generation, slot, kind, token); });
    });
}

QCoro::Task<void> CompanionPlaybackCore::play(QString kind, PlayOptions options, CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();

    // Admission.
    if (!options.scene && m_arrival->phase() != CompanionArrival::Phase::settled)
        std::rethrow_exception(cancellation());
    if (!nightHoldAdmits(kind))
        std::rethrow_exception(cancellation());
    if (m_workoutActive && !options.workout && !options.scene)
        std::rethrow_exception(cancellation());
    if (!options.scene && (m_tripAway || m_tripTransition || isHandingOver() || isSceneTransitionKind(kind)))
        std::rethrow_exception(invalidResponse());
    if (!m_owner || m_suspended)
        std::rethrow_exception(notReady());
    std::optional<QUrl> source = options.file ? options.file : file(kind);
    if (!source)
        std::rethrow_exception(notReady());
    if (m_presentationFiles) {
        const auto presented = m_presentationFiles->constFind(*source);
        if (presented == m_presentationFiles->constEnd())
            std::rethrow_exception(notReady());
        source = *presented;
    }

    // Already playing.
    if (!options.immediate && currentKind() == kind && isLoopKind(kind) && m_current >= 0 &&
        m_slots[size_t(m_current)].player->isPlaying() && m_boundaryReady != m_visibleOperation)
        co_return;

    // Request slot.
    const auto request = m_requests.submit(kind, options.priority);
    if (!request)
        co_return;
    emit changed();
    const quint64 requestID = request->id;
    const int generation = m_generation;
    const std::optional<QUuid> owner = m_owner;

    // Transition point.
    if (!options.immediate && !idleExitWindowOpen(kind)) {
        try {
            co_await awaitCutPoint(requestID, options.priority, generation, owner, token);
        } catch (...) {
            if (!token.isCancelled() || !isCancellation(std::current_exception()))
                dropPendingRequest(requestID);
            throw;
        }
    }

    // Start.
    if (!m_requests.isCurrent(requestID) || m_generation != generation || m_owner != owner || token.isCancelled()) {
        if (!m_life.isCancelled())
            dropPendingRequest(requestID);
        std::rethrow_exception(cancellation());
    }
    const qint64 operation = ++m_operation;
    const int target = m_current < 0 ? 0 : (m_current + 1) % slotCount;
    Slot& slot = m_slots[size_t(target)];
    SlotPlayer* player = slot.player.get();
    player->pause();
    slot.layer.animation.reset();
    slot.layer.opacity = 0;
    player->replaceItem(source->toLocalFile());
    player->setMuted(true);
    slot.kind = kind;
    emit changed();
    player->play();

    // Waiting for the clip to show.
    bool failed = false;
    for (int sleeps = 0;; ++sleeps) {
        if (token.isCancelled() || m_owner != owner || m_suspended || !m_requests.isCurrent(requestID)) {
            if (m_life.isCancelled())
                co_return;
            player->pause();
            pauseUnlessCurrent(operation, target, player, token);
            dropPendingRequest(requestID);
            co_return;
        }
        if (player->isReadyForDisplay() && player->isPlaying())
            break;
        if (player->itemStatus() == SlotPlayer::ItemStatus::failed || sleeps >= 100) {
            failed = true;
            break;
        }
        // The poll also wakes as soon as the player has news, so a first frame is not kept waiting.
        CancellationSource wake(token);
        const auto wakeUp = [wake]() mutable { wake.cancel(); };
        const QMetaObject::Connection framed = connect(player, &SlotPlayer::frameChanged, this, wakeUp);
        const QMetaObject::Connection settled = connect(player, &SlotPlayer::statusChanged, this, wakeUp);
        try {
            co_await m_clock->sleep(40ms, wake.token());
        } catch (...) {
            if (token.isCancelled() && !m_life.isCancelled()) {
                pauseUnlessCurrent(operation, target, player, token);
                dropPendingRequest(requestID);
            }
            if (token.isCancelled())
                throw;
        }
        disconnect(framed);
        disconnect(settled);
    }
    if (failed) {
        player->pause();
        setStatusKey(latin("shell.video_could_not_be_played"));
        pauseUnlessCurrent(operation, target, player, token);
        dropPendingRequest(requestID);
        std::rethrow_exception(notReady());
    }

    // Cross-fade and bookkeeping.
    if (options.onVisible)
        options.onVisible();
    if (m_current >= 0) {
        Slot& old = m_slots[size_t(m_current)];
        old.player->pause();
        animateOpacity(old.layer, 1, 0, options.fadeMs);
    }
    m_current = target;
    startSoundPlan(kind, options.priority);
    m_visibleOperation = operation;
    m_boundaryReady.reset();
    animateOpacity(slot.layer, 0, 1, options.fadeMs);
    blankSceneLayers();
    emit changed();

    if (m_arrival->phase() == CompanionArrival::Phase::settled && !isHandingOver() && !m_workoutActive && clipStarted) {
        const auto clip = m_clips.constFind(kind);
        const std::optional<qint64> durationMs = clip == m_clips.constEnd() ? std::nullopt : clip->durationMs;
        auto started = clipStarted(kind, durationMs, options.priority);
        co_await std::move(started);
        if (m_life.isCancelled())
            co_return;
    }
    setStatusKey(kind == latin("idle") ? m_style.playingIdle : m_style.playingClip);
    observeEnd(operation, generation, target, kind);
    pauseUnlessCurrent(operation, target, player, token);
    dropPendingRequest(requestID);
}

QCoro::Task<void> CompanionPlaybackCore::waitForClipEnd(QString kind, std::function<bool()> condition,
                                                        CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (currentKind() != kind || m_current < 0)
        std::rethrow_exception(invalidResponse());
    SlotPlayer* player = m_slots[size_t(m_current)].player.get();
    const double duration = player->duration();
    if (!player->hasItem() || !std::isfinite(duration) || duration <= 0)
        std::rethrow_exception(invalidResponse());
    const qint64 operation = m_visibleOperation;
    const double start = uptimeSeconds();
    for (;;) {
        if (m_boundaryReady == operation) {
            if (condition())
                co_return;
            std::rethrow_exception(cancellation());
        }
        if (!condition() || m_visibleOperation != operation)
            std::rethrow_exception(cancellation());
        if (player->itemStatus() == SlotPlayer::ItemStatus::failed || uptimeSeconds() >= start + duration + 2)
            std::rethrow_exception(invalidResponse());
        co_await m_clock->sleep(20ms, token);
    }
}

QCoro::Task<void> CompanionPlaybackCore::awaitCutPoint(quint64 requestID, int priority, int generation,
                                                       std::optional<QUuid> owner, CancellationToken token)
{
    const auto check = [&] {
        if (token.isCancelled() || !m_requests.isCurrent(requestID) || m_generation != generation || !m_owner ||
            m_owner != owner)
            std::rethrow_exception(cancellation());
    };
    for (;;) {
        // Snapshot and plan.
        check();
        if (m_suspended)
            std::rethrow_exception(cancellation());
        if (m_current < 0)
            co_return;
        const Slot& slot = m_slots[size_t(m_current)];
        if (!slot.kind)
            co_return;
        const auto clipFound = m_clips.constFind(*slot.kind);
        if (clipFound == m_clips.constEnd())
            co_return;
        // Kept across the await.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const ClientClip clip = *clipFound;
        SlotPlayer* player = slot.player.get();
        const double duration = player->duration();
        if (!player->hasItem() || !std::isfinite(duration) || duration <= 0)
            std::rethrow_exception(invalidResponse());
        const qint64 saved = m_visibleOperation;
        const double played = player->currentTime();
        const bool ended = m_boundaryReady == saved;
        const PlaybackCutSource source = PlaybackCutSource::fromClip(clip, duration * 1000, played * 1000, ended);
        auto planning = m_planner->cutPlan(source, priority);
        const PlaybackCutPlan plan = co_await std::move(planning);
        const double start = uptimeSeconds();
        const double remaining = std::isnan(duration - played) ? 0.0 : std::max(duration - played, 0.0);

        if (m_workoutActive && !ended) {
            QList<qint64> points = clip.repPoints.value_or(QList<qint64>());
            points.append(clip.cutPoints.value_or(QList<qint64>()));
            std::optional<double> next;
            for (const qint64 point : points) {
                if (double(point) > played * 1000 && (!next || double(point) < *next))
                    next = double(point);
            }
            for (;;) {
                if (m_visibleOperation != saved || m_boundaryReady == saved)
                    co_return;
                check();
                if (!isActive())
                    std::rethrow_exception(cancellation());
                if (next && player->currentTime() * 1000 >= *next)
                    co_return;
                if (uptimeSeconds() < start + remaining + 2.0 && player->itemStatus() != SlotPlayer::ItemStatus::failed)
                    co_await m_clock->sleep(20ms, token);
                else
                    std::rethrow_exception(notReady());
            }
        }

        check();
        if (m_visibleOperation != saved)
            continue;
        if (plan.action == latin("now") || plan.action == latin("cut"))
            co_return;
        const bool boundaryOnly = plan.action != latin("wait");
        const double waitMs = plan.waitMs && !std::isnan(*plan.waitMs) ? std::max(*plan.waitMs, 0.0) : 0.0;
        const double target = played * 1000 + waitMs;
        setStatusKey(plan.queued.value_or(false) ? latin("shell.queued_next")
                                                 : latin("shell.received_waiting_for_the_next_transition"));
        bool replan = false;
        for (;;) {
            if (m_visibleOperation != saved) {
                replan = true;
                break;
            }
            check();
            if (m_suspended)
                std::rethrow_exception(cancellation());
            if (m_boundaryReady == saved)
                co_return;
            if (!boundaryOnly && player->currentTime() * 1000 >= target)
                co_return;
            if (player->itemStatus() != SlotPlayer::ItemStatus::failed && uptimeSeconds() < start + remaining + 1.5) {
                co_await m_clock->sleep(20ms, token);
                continue;
            }
            setStatusKey(latin("shell.the_transition_is_unavailable_try_again"));
            std::rethrow_exception(invalidResponse());
        }
        if (!replan)
            co_return;
    }
}

QCoro::Task<void> CompanionPlaybackCore::handleClipEnd(qint64 operation, int generation, int slot, QString kind,
                                                       CancellationToken token)
{
    const auto fresh = [&] {
        return !token.isCancelled() && m_visibleOperation == operation && m_generation == generation && m_owner &&
               !m_suspended;
    };
    if (!fresh())
        co_return;
    if (m_arrivalEntryPlaying || isHandingOver()) {
        setBoundaryReady(operation);
        co_return;
    }
    if (m_workoutActive) {
        setBoundaryReady(operation);
        if (m_workoutLooping && !m_requests.pending)
            restartInPlace(
                slot, [this, operation] { return m_visibleOperation == operation && m_workoutActive && isActive(); });
        co_return;
    }
    if (m_night.holding) {
        setBoundaryReady(operation);
        if (kind == latin("sleep_loop"))
            restartInPlace(
                slot, [this, operation] { return m_visibleOperation == operation && m_night.holding && isActive(); });
        else
            co_await playIgnoringErrors(latin("sleep_loop"), 2, token);
        co_return;
    }
    std::optional<EngineClipRequest> next;
    if (clipEnded) {
        auto asking = clipEnded(kind);
        next = co_await std::move(asking);
    }
    if (!fresh())
        co_return;
    setBoundaryReady(operation);
    if (isHandingOver())
        co_return;
    if (next) {
        if (!m_requests.pending || next->priority >= 1) {
            co_await playIgnoringErrors(next->kind, int(std::clamp<qint64>(next->priority, INT_MIN, INT_MAX)), token);
            co_return;
        }
    }
    if (m_requests.pending)
        co_return;
    if (kind == latin("idle") || kind == latin("sleep_loop") || (kind == latin("speak_loop") && m_speechActive)) {
        restartInPlace(slot, [this, operation] { return m_operation == operation; });
        co_return;
    }
    co_await playIgnoringErrors(latin("idle"), 0, token);
}

void CompanionPlaybackCore::restartInPlace(int slot, const std::function<bool()>& check)
{
    SlotPlayer* player = m_slots[size_t(slot)].player.get();
    // The seek is queued behind the pass that just ended, so the loop goes on without a gap.
    player->seekToStart();
    if (check()) {
        m_boundaryReady.reset();
        player->play();
    }
}

QCoro::Task<void> CompanionPlaybackCore::playIgnoringErrors(QString kind, int priority, CancellationToken token)
{
    try {
        const PlayOptions options = plainRequest(priority);
        co_await play(kind, options, token);
    } catch (...) {
    }
}

// Arrival and clip resume.

void CompanionPlaybackCore::advanceGeneration()
{
    ++m_generation;
    m_arrival->reset(m_generation);
    emit changed();
}

bool CompanionPlaybackCore::isCurrent(int generation, const QUuid& lease, const std::optional<QUuid>& owner,
                                      const CancellationToken& token) const
{
    return m_generation == generation && m_mediaLease == lease && m_owner == owner && !token.isCancelled();
}

void CompanionPlaybackCore::setReducedMotion(bool reduced)
{
    m_arrival->setReducedMotion(reduced);
    if (m_arrival->phase() != CompanionArrival::Phase::settled)
        startTask([this](CancellationToken) { return presentArrival(m_generation); });
}

QCoro::Task<void> CompanionPlaybackCore::resumeCurrentClip()
{
    if (m_arrival->phase() != CompanionArrival::Phase::settled || m_workoutActive || !isActive() || !currentKind())
        co_return;
    const QString kind = *currentKind();
    if (kind == latin("idle") && m_boundaryReady && *m_boundaryReady == m_visibleOperation && m_current >= 0) {
        const int generation = m_generation;
        const std::optional<QUuid> owner = m_owner;
        const qint64 visible = m_visibleOperation;
        m_slots[size_t(m_current)].player->seekToStart();
        if (!isActive() || m_generation != generation || m_owner != owner || m_visibleOperation != visible)
            co_return;
        m_boundaryReady.reset();
        m_slots[size_t(m_current)].player->play();
    }
    if (clipStarted) {
        const auto clip = m_clips.constFind(kind);
        const std::optional<qint64> durationMs = clip == m_clips.constEnd() ? std::nullopt : clip->durationMs;
        auto started = clipStarted(kind, durationMs, 0);
        co_await std::move(started);
    }
}

void CompanionPlaybackCore::showEmptyFrame()
{
    if (m_emptyFrame.isNull())
        return;
    halt();
    for (auto& slot : m_slots) {
        slot.layer.animation.reset();
        slot.layer.opacity = 0;
    }
    showSceneStill(0, m_emptyFrame, 1);
    m_sceneLayers[1].animation.reset();
    m_sceneLayers[1].opacity = 0;
    emit stageChanged();
}

QCoro::Task<void> CompanionPlaybackCore::presentArrival(int generation)
{
    const CancellationToken token = m_life.token();
    if (generation != m_generation || m_arrival->phase() == CompanionArrival::Phase::settled || m_arrivalPresenting ||
        !m_files.contains(latin("idle")) || m_tripAway)
        co_return;
    const std::optional<QUuid> owner = m_owner;
    const QUuid lease = m_mediaLease;
    const auto current = [this, generation, lease, owner, token] { return isCurrent(generation, lease, owner, token); };
    const auto reveal = [this, generation] { m_arrival->reveal(generation); };
    const auto pause = [this, token]() -> QCoro::Task<bool> {
        try {
            co_await m_clock->sleep(std::chrono::milliseconds(800), token);
        } catch (...) {
            co_return false;
        }
        co_return true;
    };
    const auto clear = [this, generation] {
        if (generation == m_generation) {
            m_arrivalPresenting = false;
            m_arrivalEntryPlaying = false;
            emit changed();
        }
    };
    const auto request = [](int fadeMs, std::function<void()> onVisible) {
        PlayOptions options = plainRequest(0);
        options.scene = true;
        options.immediate = true;
        options.fadeMs = fadeMs;
        options.onVisible = std::move(onVisible);
        return options;
    };

    enum class Next { finish, clear, recovery, end };
    Next next = Next::finish;
    if (m_arrival->reducedMotion()) {
        if (!m_arrival->fallback() || !owner)
            co_return;
        m_arrivalPresenting = true;
        m_arrival->reveal(generation);
        if (!co_await pause())
            co_return;
    } else {
        if (!isActive())
            co_return;
        m_arrivalPresenting = true;
        const bool entry = hasReadyFile(latin("enter_scene"));
        m_arrivalEntryPlaying = entry;
        emit changed();
        const QString first = entry ? latin("enter_scene") : latin("idle");
        bool failed = false;
        try {
            const int fadeMs = entry ? 0 : 800;
            const PlayOptions options = request(fadeMs, reveal);
            co_await play(first, options, token);
        } catch (...) {
            failed = true;
        }
        if (token.isCancelled())
            co_return;
        if (failed)
            next = Next::recovery;
        else if (!current() || currentKind() != first || m_arrival->phase() != CompanionArrival::Phase::revealing)
            next = Next::clear;
        else if (!entry) {
            if (!co_await pause())
                co_return;
        } else {
            try {
                const std::function<bool()> condition = current;
                co_await waitForClipEnd(latin("enter_scene"), condition, token);
                m_arrivalEntryPlaying = false;
                const PlayOptions options = request(0, nullptr);
                co_await play(latin("idle"), options, token);
            } catch (...) {
                failed = true;
            }
            if (token.isCancelled())
                co_return;
            if (failed)
                next = Next::recovery;
            else if (!co_await pause())
                co_return;
        }
    }
    if (next == Next::recovery) {
        if (!(current() && isActive())) {
            clear();
            co_return;
        }
        m_arrivalEntryPlaying = false;
        try {
            const PlayOptions options = request(800, reveal);
            co_await play(latin("idle"), options, token);
        } catch (...) {
            if (!token.isCancelled() && generation == m_generation) {
                m_arrivalPresenting = false;
                emit changed();
            }
            co_return;
        }
        if (!co_await pause())
            co_return;
    } else if (next == Next::clear) {
        clear();
        co_return;
    }
    // Finish.
    if (current() && (m_arrival->reducedMotion() || isActive())) {
        m_arrival->finish(generation);
        m_arrivalPresenting = false;
        emit changed();
        if (isActive() && m_current >= 0)
            co_await resumeCurrentClip();
    } else if (generation == m_generation) {
        m_arrivalPresenting = false;
        emit changed();
    }
}

// Trips.

bool CompanionPlaybackCore::isTripCurrent(const QUuid& owner, int generation, const CancellationToken& token) const
{
    return m_owner == owner && m_generation == generation && isActive() && !token.isCancelled();
}

QCoro::Task<void> CompanionPlaybackCore::setTripAway(bool away, QUuid owner, CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (m_owner != owner || !isActive() || m_tripTransition)
        std::rethrow_exception(cancellation());
    if (m_tripAway == away)
        co_return;
    if (m_emptyFrame.isNull() || !hasReadyFile(latin("enter_scene")) || !hasReadyFile(latin("exit_scene")))
        std::rethrow_exception(notReady());
    m_tripTransition = true;
    emit changed();
    const int generation = m_generation;
    const auto endTransition = [this] {
        m_tripTransition = false;
        emit changed();
    };
    try {
        if (away) {
            co_await exitScene(owner, token);
            if (!isTripCurrent(owner, generation, token))
                throw CancellationError();
            m_tripAway = true;
        } else {
            const SceneHandover::Check check = [this, owner, generation, token] {
                return isTripCurrent(owner, generation, token);
            };
            const SceneHandover::Body enter = [this, owner, generation, token] {
                return playEnterStep(owner, generation, token);
            };
            co_await m_sceneFlow->runSingleStep(check, enter, token);
            if (!isTripCurrent(owner, generation, token))
                throw CancellationError();
            m_tripAway = false;
            emit changed();
            PlayOptions options = plainRequest(2);
            options.scene = true;
            options.immediate = true;
            co_await play(latin("idle"), options, token);
        }
    } catch (...) {
        if (!m_life.isCancelled())
            endTransition();
        throw;
    }
    endTransition();
}

QCoro::Task<void> CompanionPlaybackCore::exitScene(QUuid owner, CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (m_owner != owner || !isActive() || isHandingOver() || !hasReadyFile(latin("exit_scene")))
        std::rethrow_exception(notReady());
    clearScene(false);
    setSpeechActive(false);
    resetSpeechMotion();
    const int generation = m_generation;
    const QUuid journey = m_sceneJourneyID;
    const SceneHandover::Check check = [this, owner, generation, journey, token] {
        return isTripCurrent(owner, generation, token) && m_sceneJourneyID == journey;
    };
    const SceneHandover::Body exit = [this, owner, generation, journey, token] {
        return playExitStep(owner, generation, journey, token);
    };
    co_await m_sceneFlow->runSingleStep(check, exit, token);
}

QCoro::Task<void> CompanionPlaybackCore::playExitStep(QUuid owner, int generation, QUuid journey,
                                                      CancellationToken token)
{
    PlayOptions options = plainRequest(2);
    options.scene = true;
    co_await play(latin("exit_scene"), options, token);
    const std::function<bool()> condition = [this, owner, generation, journey, token] {
        return isTripCurrent(owner, generation, token) && m_sceneJourneyID == journey;
    };
    co_await waitForClipEnd(latin("exit_scene"), condition, token);
}

QCoro::Task<void> CompanionPlaybackCore::playEnterStep(QUuid owner, int generation, CancellationToken token)
{
    PlayOptions options = plainRequest(2);
    options.scene = true;
    options.immediate = true;
    co_await play(latin("enter_scene"), options, token);
    const std::function<bool()> condition = [this, owner, generation, token] {
        return isTripCurrent(owner, generation, token);
    };
    co_await waitForClipEnd(latin("enter_scene"), condition, token);
}

// Rest and night.

void CompanionPlaybackCore::resumeIdle()
{
    if (m_workoutActive) {
        if (m_workoutResume)
            m_workoutResume();
        return;
    }
    const QString kind = m_night.holding ? latin("sleep_loop") : latin("idle");
    if (m_arrival->phase() != CompanionArrival::Phase::settled) {
        startTask([this](CancellationToken) { return presentArrival(m_generation); });
        return;
    }
    if (!m_files.contains(kind))
        return;
    startTask([this, kind](CancellationToken token) { return playIgnoringErrors(kind, 2, token); });
}

QCoro::Task<void> CompanionPlaybackCore::enterNight(QString kit, std::optional<QUuid> owner,
                                                    CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (owner != m_owner)
        std::rethrow_exception(cancellation());
    if (!isActive() || m_tripAway || m_tripTransition || isHandingOver())
        std::rethrow_exception(cancellation());
    const std::optional<QString> clip = m_night.enter(kit, readyKinds());
    emit changed();
    if (!clip)
        co_return;
    const int generation = m_generation;
    clearScene(false);
    resetSpeechMotion();
    std::exception_ptr failure;
    try {
        const PlayOptions options = plainRequest(2);
        co_await play(*clip, options, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_life.isCancelled())
        std::rethrow_exception(cancellation());
    if (failure) {
        if (m_generation == generation && m_owner == owner) {
            m_night.holding = false;
            emit changed();
        }
        std::rethrow_exception(failure);
    }
    if (m_generation == generation && m_owner == owner && !token.isCancelled() && currentKind() != clip) {
        m_night.holding = false;
        emit changed();
    }
}

void CompanionPlaybackCore::endNight()
{
    if (!m_night.lit && !m_night.holding)
        return;
    m_night = CompanionNightState();
    emit changed();
    clearScene(false);
}

// Workout mode.

void CompanionPlaybackCore::beginWorkout()
{
    if (m_arrival->phase() != CompanionArrival::Phase::settled || !isActive() || isHandingOver() || m_tripAway ||
        m_tripTransition || m_presentationFiles || m_workoutActive)
        std::rethrow_exception(notReady());
    clearScene(false);
    setSpeechActive(false);
    resetSpeechMotion();
    m_workoutLooping = true;
    m_workoutActive = true;
    if (m_ambience->isActive())
        m_ambience->setActive(false);
    emit changed();
}

void CompanionPlaybackCore::endWorkout()
{
    m_workoutActive = false;
    m_workoutLooping = false;
    m_workoutResume = nullptr;
    if (m_ambience->isActive() != isActive())
        m_ambience->setActive(isActive());
    emit changed();
}

QCoro::Task<void> CompanionPlaybackCore::playWorkoutClip(QString kind, bool once, CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (!m_workoutActive)
        std::rethrow_exception(cancellation());
    m_workoutLooping = !once;
    PlayOptions options = plainRequest(2);
    options.workout = true;
    options.fadeMs = 120;
    co_await play(kind, options, token);
    if (!once)
        co_return;
    const int generation = m_generation;
    const std::optional<QUuid> owner = m_owner;
    const std::function<bool()> condition = [this, generation, owner, token] {
        return m_workoutActive && isActive() && m_generation == generation && m_owner == owner && !token.isCancelled();
    };
    co_await waitForClipEnd(kind, condition, token);
}

// Speaking.

QCoro::Task<bool> CompanionPlaybackCore::startSpeaking(CancellationToken callerToken)
{
    const Linked link = linked(callerToken);
    const CancellationToken token = link.token();
    if (m_workoutActive || !isActive())
        co_return false;
    if (!m_files.contains(latin("speak_loop")))
        co_return false;
    resetSpeechMotion();
    setSpeechActive(true);
    const int generation = m_generation;
    const std::optional<QUuid> owner = m_owner;
    bool failed = false;
    try {
        const PlayOptions options = plainRequest(2);
        co_await play(latin("speak_loop"), options, token);
    } catch (...) {
        failed = true;
    }
    if (m_life.isCancelled())
        co_return false;
    if (failed) {
        if (m_generation == generation && m_owner == owner)
            setSpeechActive(false);
        co_return false;
    }
    if (token.isCancelled() || m_generation != generation || m_owner != owner)
        co_return false;
    co_return isActive() && m_speechActive&& currentKind() == latin("speak_loop") && m_current >= 0 &&
        m_slots[size_t(m_current)].player -> isReadyForDisplay();
}

void CompanionPlaybackCore::updateSpeechMotion(const SpeechSnapshot& snapshot)
{
    if (currentKind() != latin("speak_loop") || m_current < 0 || !m_verifiedSpeechMotion)
        return;
    const auto clip = m_clips.constFind(latin("speak_loop"));
    if (clip == m_clips.constEnd() || !clip->durationMs)
        return;
    SlotPlayer* player = m_slots[size_t(m_current)].player.get();
    const double position = player->currentTime() * 1000;
    const double now = uptimeSeconds() * 1000;
    const SpeechMotionStep step =
        m_speechClock.step(snapshot, *m_verifiedSpeechMotion, position, double(*clip->durationMs), now, player->rate());
    if (step.kind == SpeechMotionStep::Kind::hold) {
        player->pause();
        return;
    }
    if (player->rate() == 0)
        player->play();
    player->setRate(step.rate);
}

void CompanionPlaybackCore::startExitTask(std::function<QCoro::Task<void>(CancellationToken)> body)
{
    m_exitTask.emplace(m_life.token());
    m_exitRunning = true;
    const CancellationToken token = m_exitTask->token();
    m_tasks.start([this, body = std::move(body), token](CancellationToken) -> QCoro::Task<void> {
        try {
            co_await body(token);
        } catch (...) {
        }
        if (m_life.isCancelled())
            co_return;
        // Only the newest exit task marks the end.
        if (!m_exitTask || m_exitTask->token().isCancelled() == token.isCancelled()) {
            m_exitRunning = false;
            emit exitTaskFinished();
        }
    });
}

void CompanionPlaybackCore::stopSpeaking()
{
    if (!m_speechActive)
        return;
    setSpeechActive(false);
    const auto clip = m_clips.constFind(latin("speak_loop"));
    if (currentKind() == latin("speak_loop") && m_current >= 0 && m_verifiedSpeechMotion &&
        clip != m_clips.constEnd() && clip->durationMs) {
        resetSpeechMotion();
        const int generation = m_generation;
        const std::optional<QUuid> owner = m_owner;
        const qint64 operation = m_operation;
        SlotPlayer* player = m_slots[size_t(m_current)].player.get();
        player->play();
        player->setRate(1.0);
        const double position = player->currentTime() * 1000;
        const double duration = double(*clip->durationMs);
        bool near = false;
        for (const auto& window : m_verifiedSpeechMotion->idleExitWindows) {
            if (window.size() != 2 || !(window[0] >= 0 && window[0] < window[1] && window[1] <= duration))
                continue;
            for (const double offset : {0.0, duration}) {
                if (window[1] + offset > position &&
                    (window[0] + offset - position < 0 || window[0] + offset - position <= 320))
                    near = true;
            }
        }
        const SpeechWindows windows = m_verifiedSpeechMotion->idleExitWindows;
        startExitTask([=, this](CancellationToken token) {
            return settleToIdleAtExitWindow(near, generation, owner, operation, player, windows, duration, token);
        });
        return;
    }
    resetSpeechMotion();
    const int generation = m_generation;
    const std::optional<QUuid> owner = m_owner;
    startExitTask([=, this](CancellationToken token) { return settleToIdle(generation, owner, token); });
}

QCoro::Task<void> CompanionPlaybackCore::stopSpeakingAndWait()
{
    stopSpeaking();
    if (m_exitRunning)
        co_await qCoro(this, &CompanionPlaybackCore::exitTaskFinished);
}

QCoro::Task<void> CompanionPlaybackCore::settleToIdle(int generation, std::optional<QUuid> owner,
                                                      CancellationToken token)
{
    if (token.isCancelled() || m_speechActive || m_generation != generation || m_owner != owner)
        co_return;
    co_await playIgnoringErrors(latin("idle"), 2, token);
}

QCoro::Task<void> CompanionPlaybackCore::settleToIdleAtExitWindow(bool near, int generation, std::optional<QUuid> owner,
                                                                  qint64 operation, SlotPlayer* player,
                                                                  SpeechWindows idleExitWindows, double durationMs,
                                                                  CancellationToken token)
{
    const auto stale = [&] {
        return token.isCancelled() || m_generation != generation || m_owner != owner || m_operation != operation;
    };
    if (near) {
        // At most 16 looks, 20 ms apart: the loop cannot hold the exit forever.
        for (int look = 0; look < 16; ++look) {
            if (stale())
                co_return;
            if (SpeechWindowMath::contains(idleExitWindows, player->currentTime() * 1000, durationMs))
                break;
            co_await m_clock->sleep(20ms, token);
        }
    }
    if (stale())
        co_return;
    co_await playIgnoringErrors(latin("idle"), 2, token);
}

} // namespace palvine
