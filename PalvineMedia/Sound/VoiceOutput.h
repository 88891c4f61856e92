#pragma once

#include <QObject>
#include <QVector>

namespace palvine {

// Where the voice is heard: mono float samples at 24 kHz placed at sample positions on one
// timeline, gaps silent. The played position counts what has left the output's own buffer.
class VoiceOutput : public QObject {
    Q_OBJECT
public:
    static constexpr int sampleRate = 24000;

    using QObject::QObject;

    virtual void schedule(qint64 startSample, QVector<float> samples) = 0;
    // False when the output cannot run (no device, format refused).
    virtual bool start() = 0;
    virtual bool isRunning() const = 0;
    // Drops everything scheduled and goes back to sample 0.
    virtual void stop() = 0;
    virtual qint64 playedSamples() const = 0;
    virtual void setVolume(float volume) = 0;

signals:
    // The played position moved; delivered on the owner's thread.
    void advanced();
};

} // namespace palvine
