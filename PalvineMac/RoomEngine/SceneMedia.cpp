#include "PalvineMac/RoomEngine/SceneMedia.h"

#include "PalvineTransport/Media/MediaCache.h"

#include <QCryptographicHash>
#include <QFile>

namespace palvine {

SceneMedia::SceneMedia(std::shared_ptr<MediaCache> cache, Fetch fetch)
    : m_cache(std::move(cache)), m_fetch(std::move(fetch))
{
}

SceneMedia::~SceneMedia()
{
    unpinAll();
}

QCoro::Task<QUrl> SceneMedia::localFile(QString address)
{
    const QUrl url(address);
    if (const std::optional<QString> cached = m_cache->cachedFile(url)) {
        pin(url);
        co_return QUrl::fromLocalFile(*cached);
    }
    const QByteArray bytes = co_await m_fetch(url);
    const QString file = m_cache->store(bytes, url);
    pin(url);
    co_return QUrl::fromLocalFile(file);
}

QCoro::Task<void> SceneMedia::prefetch(QString address)
{
    const QUrl url(address);
    if (m_cache->cachedFile(url))
        co_return;
    const QByteArray bytes = co_await m_fetch(url);
    m_cache->store(bytes, url);
}

QCoro::Task<std::optional<QString>> SceneMedia::digest(QUrl file)
{
    QFile reader(file.toLocalFile());
    if (!reader.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&reader))
        co_return std::nullopt;
    co_return QString::fromLatin1(hash.result().toHex());
}

void SceneMedia::pin(const QUrl& address)
{
    std::optional<MediaCacheLease> lease = m_cache->lease(address);
    if (!lease)
        return;
    if (m_pins.contains(lease->file)) {
        m_cache->endLease(lease->id);
        return;
    }
    m_pins.insert(lease->file, lease->id);
}

QSet<QString> SceneMedia::pinnedFiles() const
{
    QSet<QString> files;
    for (auto it = m_pins.constBegin(); it != m_pins.constEnd(); ++it)
        files.insert(it.key());
    return files;
}

void SceneMedia::unpinAll()
{
    for (const QUuid& lease : std::as_const(m_pins))
        m_cache->endLease(lease);
    m_pins.clear();
}

void SceneMedia::keepPinned(const QSet<QString>& files)
{
    for (auto it = m_pins.begin(); it != m_pins.end();) {
        if (files.contains(it.key())) {
            ++it;
            continue;
        }
        m_cache->endLease(it.value());
        it = m_pins.erase(it);
    }
}

} // namespace palvine
