#include "PalvineMedia/Sound/RoomAmbience.h"

#include <algorithm>
#include <cmath>

namespace palvine {

using namespace std::chrono_literals;

RoomAmbience::RoomAmbience(CuePlaybackFactory makePlayback, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_makePlayback(std::move(makePlayback)), m_clock(std::move(clock)), m_tasks(m_life.token())
{
}

RoomAmbience::~RoomAmbience()
{
    m_life.cancel();
    m_tasks.cancel();
    if (m_retiring)
        m_retiring->stop();
    if (m_player)
        m_player->stop();
}

void RoomAmbience::setPlaying(bool playing)
{
    if (m_isPlaying != playing) {
        m_isPlaying = playing;
        emit changed();
    }
}

void RoomAmbience::setFailed(bool failed)
{
    if (m_failed != failed) {
        m_failed = failed;
        emit changed();
    }
}

void RoomAmbience::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    stop();
    start(false);
}

void RoomAmbience::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    stop();
    start(false);
}

void RoomAmbience::setVolume(double volume)
{
    if (!std::isfinite(volume))
        return;
    m_volume = float(std::clamp(volume, 0.0, 1.0));
    if (m_player)
        m_player->setVolume(m_volume);
    emit changed();
}

void RoomAmbience::configure(std::optional<QString> source, Loader load)
{
    stop();
    m_source = std::move(source);
    m_load = std::move(load);
    start(false);
}

void RoomAmbience::clear()
{
    stop();
    m_source.reset();
    m_load = nullptr;
}

void RoomAmbience::stop()
{
    m_generation = QUuid::createUuid();
    if (m_task)
        m_task->cancel();
    m_task.reset();
    if (m_fadeTask)
        m_fadeTask->cancel();
    m_fadeTask.reset();
    if (m_retiring)
        m_retiring->stop();
    m_retiring.reset();
    if (m_player)
        m_player->stop();
    m_player.reset();
    setPlaying(false);
    setFailed(false);
}

void RoomAmbience::start(bool fadeIn)
{
    if (!m_enabled || !m_active || !m_source || !m_load)
        return;
    m_task.emplace(m_life.token());
    const QUuid generation = m_generation;
    const Loader load = m_load;
    const QString source = *m_source;
    m_tasks.start([=, this, token = m_task->token()](CancellationToken) -> QCoro::Task<void> {
        const auto failure = [&] {
            if (!token.isCancelled() && m_generation == generation)
                setFailed(true);
        };
        QByteArray bytes;
        try {
            auto loading = load(source);
            bytes = co_await std::move(loading);
        } catch (...) {
            if (!m_life.isCancelled())
                failure();
            co_return;
        }
        if (token.isCancelled() || m_generation != generation)
            co_return;
        if (!isAcceptedSound(bytes)) {
            failure();
            co_return;
        }
        std::unique_ptr<CuePlayback> player;
        try {
            player = m_makePlayback(bytes);
        } catch (...) {
        }
        if (!player) {
            failure();
            co_return;
        }
        player->setVolume(fadeIn ? 0.0f : m_volume);
        player->setNumberOfLoops(-1);
        if (!player->play()) {
            failure();
            co_return;
        }
        if (fadeIn)
            player->setVolume(m_volume, 0.6);
        m_player = std::move(player);
        setPlaying(true);
    });
}

void RoomAmbience::adopt(const RoomAmbience& other, bool crossfade)
{
    if (m_source == other.m_source)
        return;
    if (!other.m_load) {
        stop();
        m_source.reset();
        m_load = nullptr;
        return;
    }
    if (crossfade && m_enabled && m_active) {
        m_generation = QUuid::createUuid();
        if (m_task)
            m_task->cancel();
        m_task.reset();
        if (m_fadeTask)
            m_fadeTask->cancel();
        m_fadeTask.reset();
        if (m_retiring)
            m_retiring->stop();
        m_retiring = std::move(m_player);
        if (m_retiring)
            m_retiring->setVolume(0, 0.6);
        m_source = other.m_source;
        m_load = other.m_load;
        setFailed(false);
        m_fadeTask.emplace(m_life.token());
        const QUuid generation = m_generation;
        m_tasks.start([this, generation, token = m_fadeTask->token()](CancellationToken) -> QCoro::Task<void> {
            try {
                co_await m_clock->sleep(600ms, token);
            } catch (...) {
                co_return;
            }
            if (m_generation != generation)
                co_return;
            if (m_retiring)
                m_retiring->stop();
            m_retiring.reset();
            if (!m_player)
                setPlaying(false);
        });
        start(true);
        return;
    }
    stop();
    m_source = other.m_source;
    m_load = other.m_load;
    start(false);
}

} // namespace palvine
