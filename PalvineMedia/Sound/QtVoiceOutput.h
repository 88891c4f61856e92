#pragma once

#include "PalvineMedia/Sound/VoiceOutput.h"

#include <QMutex>
#include <QTimer>

#include <map>
#include <memory>

class QAudioSink;

namespace palvine {

// One pull-mode QAudioSink reading the scheduled voice from a ring of blocks by sample position.
class QtVoiceOutput final : public VoiceOutput {
    Q_OBJECT
public:
    explicit QtVoiceOutput(QObject* parent = nullptr);
    ~QtVoiceOutput() override;

    void schedule(qint64 startSample, QVector<float> samples) override;
    bool start() override;
    bool isRunning() const override;
    void stop() override;
    qint64 playedSamples() const override;
    void setVolume(float volume) override;

private:
    class Ring;
    std::unique_ptr<Ring> m_ring;
    std::unique_ptr<QAudioSink> m_sink;
    QTimer m_progress;
    float m_volume = 0.9f;
};

} // namespace palvine
