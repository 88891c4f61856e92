#include "PalvineMedia/Testing/FakeSlotPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace palvine {

FakeSlotPlayer::FakeSlotPlayer(std::shared_ptr<Clock> clock, QObject* parent)
    : SlotPlayer(parent), m_clock(std::move(clock))
{
}

void FakeSlotPlayer::settle()
{
    const auto now = m_clock->monotonicNow();
    if (isPlaying())
        m_time += std::chrono::duration<double>(now - m_mark).count() * m_rate;
    m_mark = now;
}

void FakeSlotPlayer::replaceItem(const QString& localFile)
{
    settle();
    m_file = localFile;
    m_time = 0;
    m_playing = false;
    if (localFile.isEmpty())
        m_status = ItemStatus::none;
    else if (localFile.contains(QString::fromLatin1("broken")))
        m_status = ItemStatus::failed;
    else
        m_status = m_readyAtOnce ? ItemStatus::ready : ItemStatus::loading;
    emit statusChanged();
}

void FakeSlotPlayer::play()
{
    settle();
    m_playing = true;
}

void FakeSlotPlayer::pause()
{
    settle();
    m_playing = false;
}

void FakeSlotPlayer::setRate(double rate)
{
    settle();
    m_rates.append(rate);
    if (rate <= 0) {
        m_playing = false;
        return;
    }
    m_rate = rate;
    m_playing = true;
}

double FakeSlotPlayer::currentTime() const
{
    if (!hasItem())
        return qQNaN();
    double time = m_time;
    if (isPlaying())
        time += std::chrono::duration<double>(m_clock->monotonicNow() - m_mark).count() * m_rate;
    return time;
}

void FakeSlotPlayer::seekToStart()
{
    settle();
    ++m_seeks;
    m_time = 0;
}

void FakeSlotPlayer::seek(double seconds)
{
    settle();
    if (std::isfinite(seconds))
        m_time = std::clamp(seconds, 0.0, std::isfinite(m_duration) ? m_duration : seconds);
}

void FakeSlotPlayer::makeReady()
{
    settle();
    m_status = ItemStatus::ready;
    emit statusChanged();
}

void FakeSlotPlayer::fail()
{
    m_status = ItemStatus::failed;
    emit statusChanged();
}

void FakeSlotPlayer::end()
{
    settle();
    m_time = m_duration;
    emit reachedEnd();
}

void FakeSlotPlayer::setTime(double seconds)
{
    settle();
    m_time = seconds;
}

std::unique_ptr<SlotPlayer> FakeSlotPlayerFactory::makePlayer()
{
    auto player = std::make_unique<FakeSlotPlayer>(m_clock);
    players.append(player.get());
    return player;
}

} // namespace palvine
