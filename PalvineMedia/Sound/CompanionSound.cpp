#include "PalvineMedia/Sound/CompanionSound.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace palvine {

using namespace std::chrono_literals;

namespace {

std::optional<double> cueWindow(const CompanionSoundCue& cue)
{
    if (cue.loopMs)
        return cue.loopMs;
    return cue.durationMs;
}

bool mayStart(const CompanionSoundCue& cue, double position)
{
    const auto window = cueWindow(cue);
    return window ? cue.atMs + *window > position : position - cue.atMs < 250;
}

} // namespace

CompanionSound::CompanionSound(CuePlaybackFactory makePlayback, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_makePlayback(std::move(makePlayback)), m_clock(std::move(clock)), m_tasks(m_life.token())
{
}

CompanionSound::~CompanionSound()
{
    m_life.cancel();
    m_tasks.cancel();
    for (auto& [index, live] : m_players)
        live.player->stop();
}

void CompanionSound::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    emit changed();
}

void CompanionSound::setEnabled(bool enabled)
{
    const bool changedValue = m_enabled != enabled;
    m_enabled = enabled;
    if (enabled) {
        setFailed(false);
        warm();
    } else {
        stopPlayers();
    }
    if (changedValue)
        emit changed();
}

void CompanionSound::setSpeaking(bool speaking)
{
    const bool changedValue = m_speaking != speaking;
    m_speaking = speaking;
    if (speaking)
        stopPlayers();
    if (changedValue)
        emit changed();
}

void CompanionSound::setVolume(double volume)
{
    m_volume = std::isfinite(volume) ? float(std::clamp(volume, 0.0, 1.0)) : 0.9f;
    for (auto& [index, live] : m_players)
        live.player->setVolume(live.gain * m_volume);
    emit changed();
}

void CompanionSound::install(std::optional<JSONValue> settings, Loader load)
{
    suspend();
    m_bank.clear();
    m_warmed.clear();
    m_load = std::move(load);
    setFailed(false);
    if (settings && settings->kind() == JSONValue::Kind::object &&
        (*settings)["samples"].kind() == JSONValue::Kind::object) {
        const auto samples = (*settings)["samples"].object();
        for (auto it = samples.constBegin(); it != samples.constEnd(); ++it) {
            if (it.value().kind() == JSONValue::Kind::string)
                m_bank.insert(it.key(), it.value().string());
        }
    }
    warm();
}

void CompanionSound::adopt(const CompanionSound& other)
{
    suspend();
    m_bank = other.m_bank;
    m_warmed = other.m_warmed;
    m_load = other.m_load;
    setFailed(false);
    warm();
}

void CompanionSound::clear()
{
    suspend();
    m_warmed.clear();
    m_bank.clear();
    m_load = nullptr;
    setFailed(false);
}

void CompanionSound::suspend()
{
    m_bankEpoch = QUuid::createUuid();
    for (auto& warming : m_warming)
        warming.cancel();
    m_warming.clear();
    stopClock();
}

void CompanionSound::stopClock()
{
    m_epoch = QUuid::createUuid();
    if (m_clockRun)
        m_clockRun->cancel();
    m_clockRun.reset();
    stopPlayers();
}

void CompanionSound::stopPlayers()
{
    for (auto& [index, download] : m_downloads)
        download.cancel();
    m_downloads.clear();
    auto players = std::exchange(m_players, {});
    for (auto& [index, live] : players)
        live.player->stop();
}

void CompanionSound::warm()
{
    if (!m_enabled || !m_load)
        return;
    std::set<QString> addresses;
    for (const auto& address : m_bank)
        addresses.insert(address);
    for (const QString& address : addresses) {
        if (m_warmed.contains(address))
            continue;
        CancellationSource source(m_life.token());
        m_warming.append(source);
        const QUuid bankEpoch = m_bankEpoch;
        const Loader load = m_load;
        m_tasks.start([this, address, bankEpoch, load, token = source.token()](CancellationToken) -> QCoro::Task<void> {
            bool ok = false;
            QByteArray bytes;
            try {
                auto loading = load(address);
                bytes = co_await std::move(loading);
                ok = isAcceptedSound(bytes);
            } catch (...) {
            }
            if (token.isCancelled() || m_bankEpoch != bankEpoch)
                co_return;
            if (ok)
                m_warmed.insert(address, bytes);
            else
                setFailed(true);
        });
    }
}

void CompanionSound::schedule(QList<CompanionSoundCue> cues, Position position, Mute mute)
{
    stopClock();
    if (m_warming.isEmpty())
        warm();
    m_clockRun.emplace(m_life.token());
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_clockRun->token();
    m_tasks.start([=, this](CancellationToken) { return runClock(epoch, cues, position, mute, token); });
}

QCoro::Task<void> CompanionSound::runClock(QUuid epoch, QList<CompanionSoundCue> cues, Position position, Mute mute,
                                           CancellationToken token)
{
    std::set<int> started;
    std::set<int> faded;
    double previous = -1;
    for (;;) {
        if (token.isCancelled() || m_epoch != epoch)
            break;
        const std::optional<double> now = position();
        if (!now || !std::isfinite(*now))
            break;
        const double p = *now;
        if (p + 100 < previous) {
            // The clip went back: it looped or restarted, and every cue may sound again.
            started.clear();
            faded.clear();
            stopPlayers();
        }
        previous = p;
        mute(p);
        for (int i = 0; i < cues.size(); ++i) {
            const CompanionSoundCue& cue = cues[i];
            if (started.count(i) || cue.atMs > p)
                continue;
            started.insert(i);
            if (!m_enabled || m_speaking || !mayStart(cue, p))
                continue;
            const auto address = m_bank.constFind(cue.sound);
            if (address == m_bank.constEnd() || !m_load)
                continue;
            CancellationSource download(token);
            m_downloads[i] = download;
            m_tasks.start([=, this, address = *address, downloadToken = download.token()](CancellationToken) {
                return startCue(address, epoch, position, cue, i, downloadToken);
            });
        }
        for (auto it = m_players.begin(); it != m_players.end();) {
            const int index = it->first;
            if (index >= cues.size()) {
                ++it;
                continue;
            }
            const CompanionSoundCue& cue = cues[index];
            const auto window = cueWindow(cue);
            const bool over = (window && cue.atMs + *window <= p) || !it->second.player->isPlaying();
            if (!over) {
                ++it;
                continue;
            }
            if (!faded.count(index)) {
                it->second.player->setVolume(0, cue.loopMs ? 0.2 : 0.06);
                faded.insert(index);
            }
            if (!window || p >= cue.atMs + *window + 200) {
                it->second.player->stop();
                it = m_players.erase(it);
            } else {
                ++it;
            }
        }
        try {
            co_await m_clock->sleep(20ms, token);
        } catch (...) {
            break;
        }
    }
    if (!m_life.isCancelled() && m_epoch == epoch)
        stopPlayers();
}

QCoro::Task<void> CompanionSound::startCue(QString address, QUuid epoch, Position position, CompanionSoundCue cue,
                                           int index, CancellationToken token)
{
    const auto failure = [&] {
        if (!token.isCancelled() && m_epoch == epoch)
            setFailed(true);
    };
    QByteArray bytes;
    if (const auto warmed = m_warmed.constFind(address); warmed != m_warmed.constEnd()) {
        bytes = *warmed;
    } else {
        try {
            auto loading = m_load(address);
            bytes = co_await std::move(loading);
        } catch (...) {
            if (!m_life.isCancelled())
                failure();
            co_return;
        }
    }
    if (token.isCancelled() || m_epoch != epoch || !m_enabled || m_speaking)
        co_return;
    const std::optional<double> now = position();
    if (!now || !mayStart(cue, *now) || !isAcceptedSound(bytes))
        co_return;
    std::unique_ptr<CuePlayback> player;
    try {
        player = m_makePlayback(bytes);
    } catch (...) {
        failure();
        co_return;
    }
    if (!player) {
        failure();
        co_return;
    }
    const float gain = cue.gain && !std::isnan(*cue.gain) ? float(std::clamp(*cue.gain, 0.0, 1.0)) : 1.0f;
    player->setVolume(m_volume * gain);
    player->setNumberOfLoops(cue.loopMs ? -1 : 0);
    if (!player->play()) {
        failure();
        co_return;
    }
    m_downloads.erase(index);
    m_players[index] = Live{std::move(player), gain};
}

} // namespace palvine
