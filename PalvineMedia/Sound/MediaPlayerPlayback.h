#pragma once

#include "PalvineMedia/Sound/CuePlayback.h"

#include <QBuffer>
#include <QTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace palvine {

// A looping background sound on QMediaPlayer with its own QAudioOutput, played from bytes in memory.
class MediaPlayerPlayback final : public CuePlayback {
public:
    explicit MediaPlayerPlayback(const QByteArray& bytes);
    ~MediaPlayerPlayback() override;

    // Makes players from bytes for the room ambience.
    static CuePlaybackFactory factory();

    float volume() const override { return m_volume; }
    void setVolume(float volume) override;
    int numberOfLoops() const override { return m_loops; }
    void setNumberOfLoops(int loops) override;
    bool isPlaying() const override;
    bool play() override;
    void setVolume(float volume, double fadeSeconds) override;
    void stop() override;

private:
    QBuffer m_bytes;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    QTimer m_fade;
    float m_volume = 1;
    float m_fadeStep = 0;
    float m_fadeTarget = 1;
    int m_loops = 0;
};

} // namespace palvine
