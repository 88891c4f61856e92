#include "PalvineKit/Shared/NativePosterCache.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Log.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace palvine {

PALVINE_LOG_CATEGORY(lcPoster, "app", "Poster")

NativePosterCache& NativePosterCache::shared()
{
    static auto* instance = new NativePosterCache(200);
    return *instance;
}

NativePosterCache::NativePosterCache(qsizetype countLimit, QObject* parent)
    : QObject(parent), m_countLimit(std::max<qsizetype>(1, countLimit))
{
}

QString NativePosterCache::key(const QUuid& generation, const QUrl& url, const QSize& size)
{
    return generation.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('|') + QString::fromUtf8(url.toEncoded()) +
           QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

std::optional<QImage> NativePosterCache::thumbnail(const QString& file, QSize size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty() || qint64(full.width()) * full.height() > pixelBudget)
        return std::nullopt;
    const int maxPixels = std::max({size.width(), size.height(), 1});
    if (std::max(full.width(), full.height()) > maxPixels)
        reader.setScaledSize(full.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

QByteArray NativePosterCache::jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (image.isNull() || !writer.write(image))
        throw PalvineError::invalidResponse();
    return bytes;
}

void NativePosterCache::remember(const QString& key, const QImage& image)
{
    const qint64 cost = image.bytesPerLine() * qint64(image.height());
    if (cost > memoryCostLimit)
        return;
    if (const auto old = m_memory.constFind(key); old != m_memory.constEnd())
        m_memoryCost -= old->cost;
    m_memory.insert(key, Remembered{image, cost, ++m_tick});
    m_memoryCost += cost;
    while (m_memory.size() > m_countLimit || m_memoryCost > memoryCostLimit) {
        auto oldest = m_memory.begin();
        for (auto it = m_memory.begin(); it != m_memory.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        m_memoryCost -= oldest->cost;
        m_memory.erase(oldest);
    }
}

QCoro::Task<QImage> NativePosterCache::poster(QUrl url, std::shared_ptr<MediaCache> cache, QSize size, Make make,
                                              CancellationToken token)
{
    const QUuid generation = cache->currentGeneration();
    const QString k = key(generation, url, size);
    token.checkCancelled();
    if (auto found = m_memory.find(k); found != m_memory.end()) {
        found->used = ++m_tick;
        co_return QImage(found->image);
    }
    if (!m_pending.contains(k)) {
        const QPointer<NativePosterCache> self(this);
        auto result = std::make_shared<SharedResult<QImage>>(
            [self, cache, url, size, make, generation](CancellationToken jobToken) {
                return runJob(self, cache, url, size, make, generation, jobToken);
            });
        m_pending.insert(k, Job{QUuid::createUuid(), result});
    }
    const Job job = m_pending.value(k);
    QElapsedTimer started;
    started.start();

    std::exception_ptr failed;
    QImage image;
    try {
        image = co_await job.result->get();
        if (cache->currentGeneration() != generation)
            throw CancellationError();
        token.checkCancelled();
        remember(k, image);
        qCDebug(lcPoster, "tile_still_ms=%lld", static_cast<long long>(started.elapsed()));
    } catch (...) {
        failed = std::current_exception();
    }
    if (const auto entry = m_pending.constFind(k); entry != m_pending.constEnd() && entry->id == job.id)
        m_pending.erase(entry);
    if (failed)
        std::rethrow_exception(failed);
    co_return image;
}

QCoro::Task<QImage> NativePosterCache::runJob(QPointer<NativePosterCache> self, std::shared_ptr<MediaCache> cache,
                                              QUrl url, QSize size, Make make, QUuid generation,
                                              CancellationToken token)
{
    if (!self)
        throw CancellationError();
    NativeMediaSemaphore* jobs = &self->m_jobs;
    co_await jobs->acquire();
    std::exception_ptr failed;
    QImage image;
    try {
        token.checkCancelled();
        std::optional<QImage> cached;
        if (const auto lease = cache->lease(url)) {
            const QString file = lease->file;
            auto decoding = QtConcurrent::run([file, size] { return thumbnail(file, size); });
            cached = co_await decoding;
            cache->endLease(lease->id);
        }
        if (cached) {
            image = *cached;
        } else {
            const Make makeImage = make;
            image = co_await makeImage();
            token.checkCancelled();
            const QImage made = image;
            auto encoding = QtConcurrent::run([made] {
                try {
                    return jpeg(made);
                } catch (...) {
                    return QByteArray();
                }
            });
            const QByteArray bytes = co_await encoding;
            if (bytes.isEmpty())
                throw PalvineError::invalidResponse();
            cache->store(bytes, url, generation);
        }
    } catch (...) {
        failed = std::current_exception();
    }
    if (self)
        jobs->release();
    if (failed)
        std::rethrow_exception(failed);
    co_return image;
}

} // namespace palvine
