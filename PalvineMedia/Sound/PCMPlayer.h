#pragma once

#include "PalvineMedia/Sound/VoiceOutput.h"
#include "PalvineMedia/Speech/SpeechTimeline.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskGroup.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class ChatEvent;

// Plays the companion's spoken reply: streamed 16-bit PCM at 24 kHz as it arrives, or a whole
// voice clip, on one voice output, while a speech timeline follows what is scheduled. Audio waits
// for the service's admission and, when required, for the speaking frame to be on screen.
class PCMPlayer final : public QObject {
    Q_OBJECT
public:
    enum class State { pending, buffering, playing, ended, aborted };

    // Held audio waiting for admission or presentation.
    static constexpr qsizetype maxHeldBytes = 8 * 1024 * 1024;
    // Voice scheduled ahead of what has been heard (180 s).
    static constexpr qint64 maxAheadSamples = 180LL * VoiceOutput::sampleRate;
    static constexpr qint64 maxFileFrames = 4320000;

    PCMPlayer(bool requiresPresentation, std::unique_ptr<VoiceOutput> output,
              std::shared_ptr<Clock> clock = Clock::shared(), QObject* parent = nullptr);
    ~PCMPlayer() override;

    float volume() const { return m_volume; }
    void setVolume(double volume);

    State state() const;
    bool isFinished() const { return state() == State::ended || state() == State::aborted; }
    bool isPlaying() const { return m_pcmPlaying; }
    bool isHoldingForPresentation() const;
    bool hadAudio() const { return m_hadAudio; }
    // When the voice was first heard, on the monotonic clock; absent until then or when it was not
    // heard within a second of starting.
    std::optional<Clock::Duration> firstHeard() const { return m_firstHeard; }

    // Seconds of voice heard, the output's latency counted.
    double currentTime() const;
    SpeechSnapshot speechSnapshot() const { return m_timeline.snapshot(currentTime()); }
    const SpeechTimeline& timeline() const { return m_timeline; }

    // Throws PalvineError::oversizedStream or invalidPCM (after stopping) for a stream it refuses.
    void consume(const ChatEvent& event);
    using Presenter = std::function<QCoro::Task<bool>()>;
    QCoro::Task<void> awaitPresentation(Presenter presenter);
    QCoro::Task<void> beginPresentedSpeech(Presenter presenter);
    // A whole voice clip in any format the platform decodes; written to a private temporary file
    // for decoding and removed again on every way out.
    QCoro::Task<void> playFile(QByteArray bytes);
    void stop();

signals:
    void changed();
    void firstPlaybackDecided();

private:
    void accept();
    void flush();
    void scheduleChunk(const QByteArray& chunk);
    void scheduleSamples(QVector<float> samples);
    void markEnd();
    void onAdvanced();
    void watchFirstPlayback();

    bool m_requiresPresentation;
    std::unique_ptr<VoiceOutput> m_output;
    std::shared_ptr<Clock> m_clock;
    float m_volume = 0.9f;
    QByteArray m_pending;
    bool m_accepted = false;
    QUuid m_owner = QUuid::createUuid();
    int m_scheduledBuffers = 0;
    QList<qint64> m_bufferEnds;
    qint64 m_scheduledSamples = 0;
    SpeechTimeline m_timeline;
    bool m_endReceived = false;
    bool m_aborted = false;
    QByteArray m_halfSample;
    bool m_pcmPlaying = false;
    bool m_filePlaying = false;
    bool m_watching = false;
    std::optional<Clock::Duration> m_firstHeard;
    bool m_presentationReady = false;
    bool m_hadAudio = false;
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
