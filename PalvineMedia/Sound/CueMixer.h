#pragma once

#include "PalvineMedia/Sound/CuePlayback.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QVector>

#include <memory>

class QAudioSink;

namespace palvine {

// Mixes every sounding cue into one pull-mode audio sink. A sound's bytes are decoded once (by
// their digest) and shared by all cues that play them; each cue keeps its own volume ramp and loops.
class CueMixer final : public QIODevice {
    Q_OBJECT
public:
    static constexpr int sampleRate = 48000;

    // The process's mixer, made on first use on the main thread.
    static CueMixer& shared();
    // Makes cue players on the shared mixer.
    static CuePlaybackFactory factory();

    ~CueMixer() override;

    struct Voice {
        std::shared_ptr<const QVector<float>> samples;
        qint64 position = 0;
        float volume = 1;
        float target = 1;
        float step = 0;
        int loops = 0;
        bool playing = false;
    };

    // Decoded mono samples of `bytes`, decoding them now when they are new; empty when they do not decode.
    std::shared_ptr<const QVector<float>> decode(const QByteArray& bytes);
    // Starts the sink when it is not running; false when there is no output.
    bool ensureRunning();
    void add(const std::shared_ptr<Voice>& voice);
    QMutex& lock() { return m_lock; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    CueMixer();

    QMutex m_lock;
    QList<std::shared_ptr<Voice>> m_voices;
    QHash<QByteArray, std::shared_ptr<const QVector<float>>> m_decoded;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace palvine
