#include "PalvineMedia/Sound/PCMPlayer.h"

#include "PalvineMedia/Sound/PrivateVoiceFile.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QCoroSignal>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace palvine {

using namespace std::chrono_literals;

PCMPlayer::PCMPlayer(bool requiresPresentation, std::unique_ptr<VoiceOutput> output, std::shared_ptr<Clock> clock,
                     QObject* parent)
    : QObject(parent), m_requiresPresentation(requiresPresentation), m_output(std::move(output)),
      m_clock(std::move(clock)), m_tasks(m_life.token())
{
    connect(m_output.get(), &VoiceOutput::advanced, this, &PCMPlayer::onAdvanced);
}

PCMPlayer::~PCMPlayer()
{
    m_life.cancel();
    m_tasks.cancel();
    m_output->disconnect(this);
    m_output->stop();
}

void PCMPlayer::setVolume(double volume)
{
    m_volume = std::isfinite(volume) ? float(std::clamp(volume, 0.0, 1.0)) : 0.9f;
    m_output->setVolume(m_volume);
}

PCMPlayer::State PCMPlayer::state() const
{
    if (m_filePlaying)
        return m_pcmPlaying ? State::playing : State::ended;
    if (m_aborted)
        return State::aborted;
    if (m_pcmPlaying)
        return State::playing;
    if (!m_endReceived || m_scheduledBuffers != 0)
        return m_accepted ? State::buffering : State::pending;
    if (m_pending.isEmpty())
        return State::ended;
    return m_accepted ? State::buffering : State::pending;
}

bool PCMPlayer::isHoldingForPresentation() const
{
    return m_requiresPresentation && m_accepted && !m_aborted && !m_presentationReady && m_pending.size() >= 2;
}

double PCMPlayer::currentTime() const
{
    if (!m_output->isRunning())
        return 0;
    return double(m_output->playedSamples()) / VoiceOutput::sampleRate;
}

void PCMPlayer::consume(const ChatEvent& event)
{
    switch (event.kind()) {
    case ChatEvent::Case::audio: {
        if (m_aborted)
            return;
        const QByteArray& chunk = *event.samples();
        if (!m_accepted || (m_requiresPresentation && !m_presentationReady)) {
            if (m_pending.size() + chunk.size() > maxHeldBytes) {
                stop();
                throw PalvineError::oversizedStream();
            }
            m_pending.append(chunk);
            emit changed();
            return;
        }
        scheduleChunk(chunk);
        return;
    }
    case ChatEvent::Case::reply:
        if (m_aborted)
            return;
        if (event.chatReply() && event.chatReply()->source == QString::fromLatin1("llm"))
            accept();
        else
            stop();
        return;
    case ChatEvent::Case::opened:
        stop();
        m_aborted = false;
        emit changed();
        return;
    case ChatEvent::Case::speechAdmitted:
        if (!m_aborted)
            accept();
        return;
    case ChatEvent::Case::audioAbort:
        stop();
        return;
    case ChatEvent::Case::audioEnd:
        if (!m_halfSample.isEmpty() || m_pending.size() % 2 != 0) {
            stop();
            throw PalvineError::invalidPCM();
        }
        m_endReceived = true;
        if (m_accepted && m_pending.isEmpty())
            markEnd();
        emit changed();
        return;
    default:
        return;
    }
}

void PCMPlayer::accept()
{
    m_accepted = true;
    if (!m_requiresPresentation || m_presentationReady)
        flush();
    emit changed();
}

void PCMPlayer::flush()
{
    const QByteArray held = std::exchange(m_pending, QByteArray());
    if (!held.isEmpty())
        scheduleChunk(held);
    if (m_endReceived)
        markEnd();
}

void PCMPlayer::markEnd()
{
    m_timeline.closeWindow();
    m_timeline.endAt = m_timeline.scheduledEnd;
}

void PCMPlayer::scheduleChunk(const QByteArray& chunk)
{
    QByteArray bytes = std::exchange(m_halfSample, QByteArray()) + chunk;
    if (bytes.size() % 2 != 0) {
        m_halfSample = bytes.right(1);
        bytes.chop(1);
    }
    if (bytes.isEmpty())
        return;
    const qsizetype count = bytes.size() / 2;
    QVector<float> samples(count);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < count; ++i)
        samples[i] = float(qint16(quint16(data[2 * i]) | quint16(data[2 * i + 1]) << 8)) / 32768.0f;
    scheduleSamples(std::move(samples));
}

void PCMPlayer::scheduleSamples(QVector<float> samples)
{
    const qint64 count = samples.size();
    const qint64 start = std::max(qint64(currentTime() * VoiceOutput::sampleRate), m_scheduledSamples);
    // What waits to be heard is capped like what waits for admission.
    const qint64 heard = m_output->isRunning() ? m_output->playedSamples() : 0;
    if (start + count - heard > maxAheadSamples) {
        stop();
        throw PalvineError::oversizedStream();
    }
    m_timeline.append(samples.constData(), count, double(start) / VoiceOutput::sampleRate, VoiceOutput::sampleRate);
    m_scheduledSamples = start + count;
    if (!m_output->isRunning() && !m_output->start())
        throw PalvineError::engine(QString::fromLatin1("audio_output_unavailable"));
    ++m_scheduledBuffers;
    m_bufferEnds.append(m_scheduledSamples);
    m_output->schedule(start, std::move(samples));
    m_output->setVolume(m_volume);
    m_pcmPlaying = true;
    m_hadAudio = true;
    watchFirstPlayback();
    emit changed();
}

void PCMPlayer::onAdvanced()
{
    const qint64 played = m_output->playedSamples();
    bool change = false;
    while (!m_bufferEnds.isEmpty() && m_bufferEnds.first() <= played) {
        m_bufferEnds.removeFirst();
        m_scheduledBuffers = std::max(m_scheduledBuffers - 1, 0);
        change = true;
    }
    if (change) {
        m_pcmPlaying = m_scheduledBuffers > 0;
        emit changed();
    }
}

void PCMPlayer::watchFirstPlayback()
{
    if (m_watching)
        return;
    m_watching = true;
    const QUuid owner = m_owner;
    m_tasks.start([this, owner](CancellationToken token) -> QCoro::Task<void> {
        const auto deadline = m_clock->monotonicNow() + 1s;
        while (!token.isCancelled() && m_owner == owner && m_clock->monotonicNow() < deadline) {
            if (currentTime() > 0) {
                m_firstHeard = m_clock->monotonicNow();
                emit firstPlaybackDecided();
                co_return;
            }
            co_await m_clock->sleep(5ms, token);
        }
        if (!token.isCancelled() && m_owner == owner)
            emit firstPlaybackDecided();
    });
}

QCoro::Task<void> PCMPlayer::awaitPresentation(Presenter presenter)
{
    if (!m_requiresPresentation || m_presentationReady)
        co_return;
    if (!m_accepted || m_aborted)
        throw CancellationError();
    const QUuid owner = m_owner;
    const CancellationToken life = m_life.token();
    auto presenting = presenter();
    const bool shown = co_await std::move(presenting);
    if (life.isCancelled() || m_owner != owner || m_aborted)
        throw CancellationError();
    if (!shown) {
        stop();
        throw PalvineError::engine(QString::fromLatin1("speech_frame_unavailable"));
    }
    m_presentationReady = true;
    flush();
    emit changed();
}

QCoro::Task<void> PCMPlayer::beginPresentedSpeech(Presenter presenter)
{
    stop();
    m_aborted = false;
    m_accepted = true;
    co_await awaitPresentation(std::move(presenter));
}

QCoro::Task<void> PCMPlayer::playFile(QByteArray bytes)
{
    if (m_hadAudio || m_aborted)
        co_return;
    if (m_requiresPresentation && !m_presentationReady)
        throw PalvineError::engine(QString::fromLatin1("speech_frame_unavailable"));
    const QUuid owner = m_owner;
    const CancellationToken life = m_life.token();
    PrivateVoiceFile file(bytes);

    QAudioDecoder decoder;
    QAudioFormat format;
    format.setSampleRate(VoiceOutput::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(file.path()));
    QVector<float> samples;
    bool failed = false;
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&] {
        const QAudioBuffer buffer = decoder.read();
        const qsizetype frames = buffer.frameCount();
        const int channels = std::max(1, buffer.format().channelCount());
        if (samples.size() + frames > maxFileFrames) {
            failed = true;
            decoder.stop();
            return;
        }
        if (buffer.format().sampleFormat() != QAudioFormat::Float) {
            failed = true;
            decoder.stop();
            return;
        }
        const float* data = buffer.constData<float>();
        for (qsizetype i = 0; i < frames; ++i) {
            float mixed = 0;
            for (int c = 0; c < channels; ++c)
                mixed += data[i * channels + c] / float(channels);
            samples.append(mixed);
        }
    });
    connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [&] {
        failed = true;
        decoder.stop();
    });
    bool finished = false;
    connect(&decoder, &QAudioDecoder::finished, this, [&] { finished = true; });
    decoder.start();
    // The decoder reports either its end or an error; a clip that does neither in 30 s is refused.
    for (int waits = 0; !finished && !failed && waits < 300; ++waits)
        co_await qCoro(&decoder, &QAudioDecoder::isDecodingChanged, std::chrono::milliseconds(100));
    if (!finished)
        failed = true;
    if (life.isCancelled() || m_owner != owner)
        throw CancellationError();
    if (failed || samples.isEmpty())
        throw PalvineError::invalidPCM();
    m_timeline = SpeechTimeline();
    m_timeline.append(samples.constData(), samples.size(), 0, VoiceOutput::sampleRate);
    m_timeline.closeWindow();
    m_timeline.endAt = m_timeline.scheduledEnd;
    const SpeechTimeline analysed = m_timeline;
    scheduleSamples(std::move(samples));
    m_timeline = analysed; // scheduling appended the same samples once more
    m_filePlaying = true;
}

void PCMPlayer::stop()
{
    m_watching = false;
    m_firstHeard.reset();
    m_filePlaying = false;
    m_hadAudio = false;
    m_owner = QUuid::createUuid();
    m_output->stop();
    m_pending.clear();
    m_accepted = false;
    m_presentationReady = false;
    m_aborted = true;
    m_pcmPlaying = false;
    m_scheduledBuffers = 0;
    m_bufferEnds.clear();
    m_scheduledSamples = 0;
    m_timeline = SpeechTimeline();
    m_endReceived = false;
    m_halfSample.clear();
    emit changed();
}

} // namespace palvine
