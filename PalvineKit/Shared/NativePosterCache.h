#pragma once

#include "PalvineKit/Shared/NativeMediaSemaphore.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/SharedResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class MediaCache;

// Still images of clips for tiles, kept in memory, then as JPEG files in the caller's disk cache,
// and made by the caller's `make` when neither has one. Requests for one poster share one job; at
// most three jobs read, make or store at once. A poster made for a disk cache that was cleared
// meanwhile is neither stored nor delivered.
//
// Keys hold the wanted size as well, so a small tile's poster is never handed to a large tile; and a
// cached file whose header promises more pixels than the budget is never decoded.
class NativePosterCache : public QObject {
    Q_OBJECT
public:
    using Make = std::function<QCoro::Task<QImage>()>;

    static constexpr qint64 memoryCostLimit = 64 * 1024 * 1024;
    // Decoded pixels a cached poster file may hold (a 64 MiB image at 4 bytes a pixel).
    static constexpr qint64 pixelBudget = 16 * 1024 * 1024;
    static constexpr int jobLimit = 3;

    static NativePosterCache& shared();
    explicit NativePosterCache(qsizetype countLimit, QObject* parent = nullptr);

    // Throws CancellationError when `token` is cancelled (the job itself always runs to its end) or the
    // disk cache was cleared meanwhile; otherwise the errors of `make` and of the disk store.
    QCoro::Task<QImage> poster(QUrl url, std::shared_ptr<MediaCache> cache, QSize size, Make make,
                               CancellationToken token = {});

    static QString key(const QUuid& generation, const QUrl& url, const QSize& size);
    // The image of a cached file fitted into the larger side of `size` (at least 1 pixel), its
    // orientation applied; absent when it is unreadable or over the pixel budget.
    static std::optional<QImage> thumbnail(const QString& file, QSize size);
    // Throws PalvineError::invalidResponse when the image cannot be encoded.
    static QByteArray jpeg(const QImage& image);

    qsizetype memoryCount() const { return m_memory.size(); }
    NativeMediaSemaphore& jobs() { return m_jobs; }

private:
    struct Remembered {
        QImage image;
        qint64 cost = 0;
        quint64 used = 0;
    };
    struct Job {
        QUuid id;
        std::shared_ptr<SharedResult<QImage>> result;
    };

    static QCoro::Task<QImage> runJob(QPointer<NativePosterCache> self, std::shared_ptr<MediaCache> cache, QUrl url,
                                      QSize size, Make make, QUuid generation, CancellationToken token);
    void remember(const QString& key, const QImage& image);

    qsizetype m_countLimit;
    QHash<QString, Remembered> m_memory;
    qint64 m_memoryCost = 0;
    quint64 m_tick = 0;
    NativeMediaSemaphore m_jobs{jobLimit};
    QHash<QString, Job> m_pending;
};

} // namespace palvine
