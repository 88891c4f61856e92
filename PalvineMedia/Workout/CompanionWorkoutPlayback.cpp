#include "PalvineMedia/Workout/CompanionWorkoutPlayback.h"

#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QSet>
#include <array>

namespace palvine {

using namespace std::chrono_literals;

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

CompanionWorkoutPlayback::CompanionWorkoutPlayback(CompanionPlaybackCore* core, ClientScene origin,
                                                   QList<ClientScene> scenes, WorkoutCatalog catalog, Travel travel,
                                                   QObject* parent)
    : QObject(parent), m_core(core), m_origin(std::move(origin)), m_scenes(std::move(scenes)),
      m_catalog(std::move(catalog)), m_travel(std::move(travel)), m_generation(core->generation()),
      m_tasks(m_life.token())
{
}

CompanionWorkoutPlayback::~CompanionWorkoutPlayback()
{
    m_life.cancel();
    m_tasks.cancel();
}

bool CompanionWorkoutPlayback::hasReadyClip(const QString& kind, const ClientScene& scene)
{
    return std::any_of(scene.clips.begin(), scene.clips.end(), [&](const ClientClip& clip) {
        return clip.kind == kind && clip.status == latin("ready") && clip.url;
    });
}

std::optional<WorkoutPlaybackState::Stage> CompanionWorkoutPlayback::stage() const
{
    if (!m_state)
        return std::nullopt;
    return m_state->stage;
}

std::optional<ClientScene> CompanionWorkoutPlayback::baseLook() const
{
    for (const ClientScene& scene : m_scenes) {
        if (scene.roomId == m_origin.roomId && scene.lookId == latin("base"))
            return scene;
    }
    return std::nullopt;
}

bool CompanionWorkoutPlayback::start(const QString& placeID)
{
    if (m_state || !m_core || !m_core->isActive() || m_core->sceneID() != m_origin.id)
        return false;
    const bool baseOrigin = m_origin.lookId == latin("base");
    if (!m_core->hasReadyFile(latin(baseOrigin ? "exit_scene" : "look_out")))
        return false;
    std::optional<ClientScene> place;
    QString rest;
    if (placeID == latin("gym")) {
        place = m_catalog.gym;
        rest = latin("gym_rest");
    } else {
        for (const WorkoutPlace& candidate : m_catalog.places) {
            if (candidate.id == placeID) {
                place = candidate.scene;
                rest = candidate.loops.isEmpty() ? QString() : candidate.loops.first();
                break;
            }
        }
    }
    const std::optional<ClientScene> base = baseLook();
    if (!place || !base || rest.isEmpty() || m_catalog.disabled.contains(rest) || !hasReadyClip(rest, *place))
        return false;
    for (const ClientScene* scene : std::array<const ClientScene*, 2>{&*place, &*base}) {
        if (!hasReadyClip(latin("exit_scene"), *scene) || !hasReadyClip(latin("enter_scene"), *scene) ||
            !scene->emptyKeyframeUrl)
            return false;
    }
    try {
        m_core->beginWorkout();
    } catch (...) {
        return false;
    }
    m_generation = m_core->generation();
    m_owner = m_core->owner();
    m_error.reset();
    m_epoch = QUuid::createUuid();
    m_state.emplace(m_origin, *place, rest, m_catalog.stations, m_catalog.disabled);
    const QPointer<CompanionWorkoutPlayback> self(this);
    m_core->setWorkoutResume([self] {
        if (self)
            self->resume();
    });
    const QUuid epoch = m_epoch;
    startWorker([this, base = *base, epoch, place = *place, rest](CancellationToken token) {
        return runJourney(base, epoch, place, rest, token);
    });
    emit changed();
    return true;
}

void CompanionWorkoutPlayback::startWorker(std::function<QCoro::Task<void>(CancellationToken)> body)
{
    m_worker.emplace(m_life.token());
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_worker->token();
    m_tasks.start([this, body = std::move(body), epoch, token](CancellationToken) -> QCoro::Task<void> {
        co_await body(token);
        if (!m_life.isCancelled() && m_epoch == epoch && m_worker) {
            m_worker.reset();
            emit changed();
        }
    });
}

void CompanionWorkoutPlayback::request(const QString& kind)
{
    if (m_state)
        m_state->request(kind);
    resume();
}

void CompanionWorkoutPlayback::nextSpot()
{
    if (m_state)
        m_state->nextSpot();
    resume();
}

void CompanionWorkoutPlayback::end()
{
    if (m_state)
        m_state->end();
    resume();
}

void CompanionWorkoutPlayback::update(WorkoutCatalog catalog, QList<ClientScene> scenes)
{
    if (m_state)
        return;
    m_catalog = std::move(catalog);
    m_scenes = std::move(scenes);
    emit changed();
}

void CompanionWorkoutPlayback::stop()
{
    m_epoch = QUuid::createUuid();
    if (m_worker)
        m_worker->cancel();
    m_worker.reset();
    m_state.reset();
    if (m_core)
        m_core->endWorkout();
    emit changed();
}

void CompanionWorkoutPlayback::resume()
{
    if (!m_state || m_worker || !m_core || !m_core->isActive())
        return;
    const QUuid epoch = m_epoch;
    startWorker([this, epoch](CancellationToken token) -> QCoro::Task<void> {
        try {
            co_await runSteps(epoch, token);
        } catch (...) {
            if (!m_life.isCancelled())
                fail(epoch);
        }
    });
}

bool CompanionWorkoutPlayback::isCurrent(const QUuid& epoch, const CancellationToken& token) const
{
    return m_epoch == epoch && m_core && m_core->generation() == m_generation && m_core->owner() == m_owner &&
           m_core->isActive() && !token.isCancelled();
}

void CompanionWorkoutPlayback::fail(const QUuid& epoch)
{
    if (m_epoch != epoch)
        return;
    m_error = NativeCopy::text(latin("shell.video_could_not_be_played"), NativeCopy::locale());
    if (!m_core || m_core->generation() != m_generation || m_core->owner() != m_owner) {
        stop();
        return;
    }
    if (m_core->sceneID() == m_origin.id) {
        m_state.reset();
        m_core->endWorkout();
    } else if (m_state) {
        m_state->arrived();
        m_state->end();
    }
    emit changed();
}

QCoro::Task<bool> CompanionWorkoutPlayback::finish(CancellationToken token)
{
    end();
    // The 30 s limit runs on the monotonic clock: a change of the wall clock neither ends nor stretches it.
    std::shared_ptr<Clock> clock = m_core ? m_core->clockShared() : Clock::shared();
    const auto deadline = clock->monotonicNow() + 30s;
    while (m_core && m_core->isWorkoutActive() && m_core->isActive() && clock->monotonicNow() < deadline &&
           !token.isCancelled()) {
        try {
            co_await clock->sleep(200ms, token);
        } catch (...) {
            co_return false;
        }
    }
    co_return m_core && !m_core->isWorkoutActive() && !token.isCancelled();
}

QCoro::Task<void> CompanionWorkoutPlayback::runJourney(ClientScene base, QUuid epoch, ClientScene place, QString rest,
                                                       CancellationToken token)
{
    try {
        co_await m_core->playWorkoutClip(latin("idle"), false, token);
        if (m_origin.lookId == latin("base")) {
            if (!isCurrent(epoch, token))
                throw CancellationError();
            auto travelling1 = m_travel(place, rest, false);
            co_await std::move(travelling1);
        } else {
            auto travelling2 = m_travel(base, std::nullopt, false);
            co_await std::move(travelling2);
            if (!isCurrent(epoch, token))
                throw CancellationError();
            auto travelling3 = m_travel(place, rest, false);
            co_await std::move(travelling3);
        }
        if (!isCurrent(epoch, token))
            throw CancellationError();
        m_state->arrived();
        emit changed();
        co_await runSteps(epoch, token);
    } catch (...) {
        if (!m_life.isCancelled())
            fail(epoch);
    }
}

QCoro::Task<void> CompanionWorkoutPlayback::runSteps(QUuid epoch, CancellationToken token)
{
    // Takes that fall back without playing anything, in a row; the loop stops instead of spinning on
    // a station whose rest clip is missing too.
    QSet<QString> fellBack;
    for (;;) {
        if (!m_state || !isCurrent(epoch, token))
            co_return;
        const WorkoutPlaybackState::Step step = m_state->next(m_core->currentKind());
        switch (step.kind) {
        case WorkoutPlaybackState::Step::Kind::take: {
            if (m_core->hasReadyFile(step.clip)) {
                fellBack.clear();
                co_await m_core->playWorkoutClip(step.clip, false, token);
                break;
            }
            const QString rest = m_state->rest;
            m_error = NativeCopy::text(latin("shell.video_could_not_be_played"), NativeCopy::locale());
            m_state->request(rest);
            emit changed();
            if (step.clip == rest || fellBack.contains(step.clip))
                co_return;
            fellBack.insert(step.clip);
            break;
        }
        case WorkoutPlaybackState::Step::Kind::bridge:
            if (!m_core->hasReadyFile(step.clip))
                throw PalvineError::invalidResponse();
            fellBack.clear();
            co_await m_core->playWorkoutClip(step.clip, true, token);
            if (!isCurrent(epoch, token))
                throw CancellationError();
            m_state->landed(step.posture);
            emit changed();
            break;
        case WorkoutPlaybackState::Step::Kind::hold:
            co_return;
        case WorkoutPlaybackState::Step::Kind::hop: {
            const ClientScene place = m_state->place;
            const QString rest = m_state->rest;
            auto travelling4 = m_travel(place, rest, true);
            co_await std::move(travelling4);
            if (!isCurrent(epoch, token))
                throw CancellationError();
            m_state->hopped();
            break;
        }
        case WorkoutPlaybackState::Step::Kind::home: {
            std::optional<ClientScene> target = baseLook();
            const ClientScene home = target.value_or(m_origin);
            auto travelling5 = m_travel(home, std::nullopt, false);
            co_await std::move(travelling5);
            if (!isCurrent(epoch, token))
                throw CancellationError();
            if (m_origin.lookId != latin("base") && hasReadyClip(latin("look_in"), m_origin)) {
                auto travelling6 = m_travel(m_origin, std::nullopt, false);
                co_await std::move(travelling6);
                if (!isCurrent(epoch, token))
                    throw CancellationError();
            }
            m_state.reset();
            m_core->endWorkout();
            emit changed();
            CompanionPlayback::PlayOptions idle;
            idle.priority = 0;
            co_await m_core->play(latin("idle"), idle, token);
            co_return;
        }
        }
    }
}

} // namespace palvine
