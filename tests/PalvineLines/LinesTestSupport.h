#pragma once

#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineMedia/Sound/VoiceOutput.h"

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <numbers>

namespace palvine::test {

// This machine has no sound device: the voice goes to an output that keeps what it was given.
class CountingVoiceOutput final : public VoiceOutput {
public:
    void schedule(qint64, QVector<float> samples) override { scheduled += samples.size(); }
    bool start() override { return running = true; }
    bool isRunning() const override { return running; }
    void stop() override { running = false; }
    qint64 playedSamples() const override { return 0; }
    void setVolume(float) override {}
    bool running = false;
    qint64 scheduled = 0;
};

// A short spoken-line stand-in: a 16-bit mono WAV file of a 300 Hz tone.
inline QByteArray toneWav(double seconds = 0.3, int rate = 24000)
{
    const auto frames = qint32(seconds * rate);
    QByteArray data(frames * 2, '\0');
    for (qint32 i = 0; i < frames; ++i) {
        const auto sample = qint16(8000 * std::sin(2 * std::numbers::pi * 300 * i / rate));
        qToLittleEndian(sample, data.data() + i * 2);
    }
    QByteArray wav("RIFF");
    const auto put32 = [&wav](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        wav.append(bytes, 4);
    };
    const auto put16 = [&wav](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        wav.append(bytes, 2);
    };
    put32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(data.size()));
    wav.append(data);
    return wav;
}

// A voice player that waits for the speaking picture, on an output the test can read.
struct TestVoice {
    CountingVoiceOutput* output = nullptr;
    std::shared_ptr<PCMPlayer> player;

    explicit TestVoice(std::shared_ptr<Clock> clock)
    {
        auto made = std::make_unique<CountingVoiceOutput>();
        output = made.get();
        player = std::make_shared<PCMPlayer>(true, std::move(made), std::move(clock));
    }
};

} // namespace palvine::test
