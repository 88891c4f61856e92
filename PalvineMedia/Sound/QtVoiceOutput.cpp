#include "PalvineMedia/Sound/QtVoiceOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace palvine {

// The sink pulls from here, possibly on its own thread: blocks by start sample, silence between them.
class QtVoiceOutput::Ring final : public QIODevice {
public:
    void add(qint64 start, QVector<float> samples)
    {
        QMutexLocker lock(&m_lock);
        m_blocks[start] = std::move(samples);
    }
    void clearAll()
    {
        QMutexLocker lock(&m_lock);
        m_blocks.clear();
        m_read = 0;
    }
    qint64 readSamples() const
    {
        QMutexLocker lock(&m_lock);
        return m_read;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        QMutexLocker lock(&m_lock);
        const qint64 count = maxSize / 2;
        auto* out = reinterpret_cast<qint16*>(data);
        std::memset(data, 0, size_t(count * 2));
        for (auto it = m_blocks.begin(); it != m_blocks.end();) {
            const qint64 start = it->first;
            const qint64 end = start + it->second.size();
            if (end <= m_read) {
                it = m_blocks.erase(it);
                continue;
            }
            if (start >= m_read + count)
                break;
            const qint64 from = std::max(start, m_read);
            const qint64 to = std::min(end, m_read + count);
            for (qint64 i = from; i < to; ++i) {
                const float value = std::clamp(it->second[i - start], -1.0f, 1.0f);
                out[i - m_read] = qint16(value * 32767.0f);
            }
            ++it;
        }
        m_read += count;
        return count * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable QMutex m_lock;
    std::map<qint64, QVector<float>> m_blocks;
    qint64 m_read = 0;
};

QtVoiceOutput::QtVoiceOutput(QObject* parent) : VoiceOutput(parent), m_ring(std::make_unique<Ring>())
{
    m_progress.setInterval(20);
    connect(&m_progress, &QTimer::timeout, this, &VoiceOutput::advanced);
}

QtVoiceOutput::~QtVoiceOutput()
{
    if (m_sink)
        m_sink->stop();
}

void QtVoiceOutput::schedule(qint64 startSample, QVector<float> samples)
{
    m_ring->add(startSample, std::move(samples));
}

bool QtVoiceOutput::start()
{
    if (isRunning())
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    if (!m_sink) {
        m_sink = std::make_unique<QAudioSink>(device, format);
        // A short device buffer keeps the heard position close to what was pulled.
        m_sink->setBufferSize(sampleRate / 10 * 2);
    }
    m_sink->setVolume(m_volume);
    if (!m_ring->isOpen())
        m_ring->open(QIODevice::ReadOnly);
    m_sink->start(m_ring.get());
    if (m_sink->error() != QAudio::NoError)
        return false;
    m_progress.start();
    return true;
}

bool QtVoiceOutput::isRunning() const
{
    return m_sink && m_sink->state() != QAudio::StoppedState;
}

void QtVoiceOutput::stop()
{
    m_progress.stop();
    if (m_sink)
        m_sink->stop();
    m_ring->clearAll();
}

qint64 QtVoiceOutput::playedSamples() const
{
    if (!isRunning())
        return 0;
    // What the sink has pulled but still holds in its buffer is not heard yet.
    const qint64 buffered = (m_sink->bufferSize() - m_sink->bytesFree()) / 2;
    return std::max<qint64>(0, m_ring->readSamples() - buffered);
}

void QtVoiceOutput::setVolume(float volume)
{
    m_volume = volume;
    if (m_sink)
        m_sink->setVolume(volume);
}

} // namespace palvine
