#include "PalvineMedia/Sound/MediaPlayerPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <cmath>

namespace palvine {

MediaPlayerPlayback::MediaPlayerPlayback(const QByteArray& bytes)
    : m_output(std::make_unique<QAudioOutput>()), m_player(std::make_unique<QMediaPlayer>())
{
    m_bytes.setData(bytes);
    m_bytes.open(QIODevice::ReadOnly);
    m_player->setAudioOutput(m_output.get());
    m_player->setSourceDevice(&m_bytes);
    m_fade.setInterval(20);
    QObject::connect(&m_fade, &QTimer::timeout, [this] {
        m_volume += m_fadeStep;
        if ((m_fadeStep >= 0 && m_volume >= m_fadeTarget) || (m_fadeStep < 0 && m_volume <= m_fadeTarget)) {
            m_volume = m_fadeTarget;
            m_fade.stop();
        }
        m_output->setVolume(m_volume);
    });
}

MediaPlayerPlayback::~MediaPlayerPlayback()
{
    m_player->stop();
}

CuePlaybackFactory MediaPlayerPlayback::factory()
{
    return [](const QByteArray& bytes) -> std::unique_ptr<CuePlayback> {
        return std::make_unique<MediaPlayerPlayback>(bytes);
    };
}

void MediaPlayerPlayback::setVolume(float volume)
{
    m_fade.stop();
    m_volume = volume;
    m_output->setVolume(volume);
}

void MediaPlayerPlayback::setNumberOfLoops(int loops)
{
    m_loops = loops;
    m_player->setLoops(loops < 0 ? QMediaPlayer::Infinite : loops + 1);
}

bool MediaPlayerPlayback::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool MediaPlayerPlayback::play()
{
    if (m_player->error() != QMediaPlayer::NoError)
        return false;
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void MediaPlayerPlayback::setVolume(float volume, double fadeSeconds)
{
    const double ticks = std::max(1.0, fadeSeconds * 1000 / m_fade.interval());
    m_fadeTarget = volume;
    m_fadeStep = float((volume - m_volume) / ticks);
    m_fade.start();
}

void MediaPlayerPlayback::stop()
{
    m_fade.stop();
    m_player->stop();
}

} // namespace palvine
