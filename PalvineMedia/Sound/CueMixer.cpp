#include "PalvineMedia/Sound/CueMixer.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace palvine {

namespace {

class MixedCue final : public CuePlayback {
public:
    MixedCue(CueMixer& mixer, std::shared_ptr<const QVector<float>> samples)
        : m_mixer(mixer), m_voice(std::make_shared<CueMixer::Voice>())
    {
        m_voice->samples = std::move(samples);
    }
    ~MixedCue() override { stop(); }

    float volume() const override { return m_voice->volume; }
    void setVolume(float volume) override
    {
        QMutexLocker lock(&m_mixer.lock());
        m_voice->volume = m_voice->target = volume;
        m_voice->step = 0;
    }
    int numberOfLoops() const override { return m_voice->loops; }
    void setNumberOfLoops(int loops) override { m_voice->loops = loops; }
    bool isPlaying() const override
    {
        QMutexLocker lock(&m_mixer.lock());
        return m_voice->playing;
    }
    bool play() override
    {
        if (!m_mixer.ensureRunning())
            return false;
        {
            QMutexLocker lock(&m_mixer.lock());
            m_voice->playing = true;
        }
        m_mixer.add(m_voice);
        return true;
    }
    void setVolume(float volume, double fadeSeconds) override
    {
        QMutexLocker lock(&m_mixer.lock());
        m_voice->target = volume;
        const double samples = std::max(1.0, fadeSeconds * CueMixer::sampleRate);
        m_voice->step = float((volume - m_voice->volume) / samples);
    }
    void stop() override
    {
        QMutexLocker lock(&m_mixer.lock());
        m_voice->playing = false;
    }

private:
    CueMixer& m_mixer;
    std::shared_ptr<CueMixer::Voice> m_voice;
};

} // namespace

CueMixer& CueMixer::shared()
{
    static CueMixer* mixer = new CueMixer; // lives as long as the process
    return *mixer;
}

CuePlaybackFactory CueMixer::factory()
{
    return [](const QByteArray& bytes) -> std::unique_ptr<CuePlayback> {
        auto samples = shared().decode(bytes);
        if (!samples || samples->isEmpty())
            throw std::runtime_error("sound does not decode");
        return std::make_unique<MixedCue>(shared(), std::move(samples));
    };
}

CueMixer::CueMixer()
{
    open(QIODevice::ReadOnly);
}

CueMixer::~CueMixer()
{
    if (m_sink)
        m_sink->stop();
}

std::shared_ptr<const QVector<float>> CueMixer::decode(const QByteArray& bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (const auto found = m_decoded.constFind(digest); found != m_decoded.constEnd())
        return *found;
    // Cues are short: they are decoded here once, waiting for the decoder in a local loop.
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QAudioDecoder decoder;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    decoder.setAudioFormat(format);
    decoder.setSourceDevice(&source);
    auto samples = std::make_shared<QVector<float>>();
    QEventLoop loop;
    bool ok = true;
    connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        const QAudioBuffer buffer = decoder.read();
        if (buffer.format().sampleFormat() != QAudioFormat::Float || buffer.format().channelCount() != 1) {
            ok = false;
            loop.quit();
            return;
        }
        const float* data = buffer.constData<float>();
        samples->append(QVector<float>(data, data + buffer.frameCount()));
    });
    connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        ok = false;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, [&] {
        ok = false;
        loop.quit();
    });
    decoder.start();
    loop.exec();
    decoder.stop();
    if (!ok)
        samples->clear();
    m_decoded.insert(digest, samples);
    return samples;
}

bool CueMixer::ensureRunning()
{
    if (m_sink && m_sink->state() != QAudio::StoppedState)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format))
        return false;
    if (!m_sink)
        m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(this);
    return m_sink->error() == QAudio::NoError;
}

void CueMixer::add(const std::shared_ptr<Voice>& voice)
{
    QMutexLocker lock(&m_lock);
    if (!m_voices.contains(voice))
        m_voices.append(voice);
}

qint64 CueMixer::readData(char* data, qint64 maxSize)
{
    QMutexLocker lock(&m_lock);
    const qint64 count = maxSize / 2;
    std::vector<float> mix(size_t(count), 0.0f);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = **it;
        const qint64 length = voice.samples->size();
        for (qint64 i = 0; i < count && voice.playing && length > 0; ++i) {
            if (voice.position >= length) {
                if (voice.loops == 0) {
                    voice.playing = false;
                    break;
                }
                if (voice.loops > 0)
                    --voice.loops;
                voice.position = 0;
            }
            if (voice.step != 0) {
                voice.volume += voice.step;
                if ((voice.step > 0 && voice.volume >= voice.target) ||
                    (voice.step < 0 && voice.volume <= voice.target)) {
                    voice.volume = voice.target;
                    voice.step = 0;
                }
            }
            mix[size_t(i)] += (*voice.samples)[voice.position++] * voice.volume;
        }
        if (!voice.playing)
            it = m_voices.erase(it);
        else
            ++it;
    }
    auto* out = reinterpret_cast<qint16*>(data);
    for (qint64 i = 0; i < count; ++i)
        out[i] = qint16(std::clamp(mix[size_t(i)], -1.0f, 1.0f) * 32767.0f);
    return count * 2;
}

} // namespace palvine
