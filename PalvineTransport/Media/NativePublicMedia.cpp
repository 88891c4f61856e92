#include "PalvineTransport/Media/NativePublicMedia.h"

#include "PalvineModels/Core/AddressUserInfo.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineTransport/Media/MediaPrefetchPrefix.h"
#include "PalvineTransport/Stores/BoundedDownload.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logPublicMedia, "com.palvine.app", "Startup")

constexpr int downloadTimeoutMs = 60'000;

// Kept out of the coroutines: g++ 12 cannot build an initializer list inside a coroutine frame.
QSet<int> acceptedStatuses()
{
    return {200};
}

QSet<int> rangeStatuses()
{
    return {200, 206};
}

bool isPublicAddress(const QUrl& address)
{
    return address.scheme() == QLatin1String("https") && !hasUserInfo(address) &&
           !address.path(QUrl::FullyDecoded).startsWith(QLatin1String("/api/"));
}

QNetworkRequest mediaRequest(const QUrl& address, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(downloadTimeoutMs);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

std::optional<QString> contentRangeOf(const HttpReply& head)
{
    const std::optional<QByteArray> value = head.header("Content-Range");
    if (!value)
        return std::nullopt;
    return QString::fromLatin1(*value);
}

// Only a strong tag can vouch that a later remainder continues these bytes.
std::optional<QByteArray> strongEntityTag(const HttpReply& head)
{
    const std::optional<QByteArray> tag = head.header("ETag");
    if (!tag || tag->isEmpty() || tag->startsWith("W/"))
        return std::nullopt;
    return tag;
}

void logPrefix(qint64 count, MediaPrefetchPrefix::Storage storage)
{
    qCInfo(logPublicMedia).nospace() << "public_media_prefetch downloaded_bytes=" << count
                                     << " stored=" << int(storage);
}

void logHit()
{
    qCInfo(logPublicMedia) << "public_media_hit downloaded_bytes=0";
}

void logDownload(qint64 count)
{
    qCInfo(logPublicMedia).nospace() << "public_media_download downloaded_bytes=" << count;
}

} // namespace

NativePublicMedia::NativePublicMedia(std::shared_ptr<MediaSession> session, std::optional<QString> directory,
                                     QObject* parent)
    : QObject(parent),
      m_session(session ? std::move(session) : std::make_shared<MediaSession>(MediaSession::Redirects::sameOrigin))
{
    try {
        m_cache = std::make_shared<MediaCache>(QStringLiteral("public-cdn"), cacheLimit, directory);
    } catch (const std::exception& error) {
        qCWarning(logPublicMedia) << "public_media_cache_unavailable" << error.what();
    }
}

NativePublicMedia::~NativePublicMedia()
{
    // Dropping a shared download cancels it, and its end looks for its entry here: the table it looks
    // in must be a whole one, empty, while the downloads go.
    const QHash<QUrl, Pending> pending = std::exchange(m_pending, {});
}

NativePublicMedia& NativePublicMedia::shared()
{
    // Parented to the application so it goes before Qt's own objects do.
    static QPointer<NativePublicMedia> instance;
    if (!instance)
        instance = new NativePublicMedia({}, {}, QCoreApplication::instance());
    return *instance;
}

void NativePublicMedia::keepLease(const QUrl& address, const MediaCacheLease& lease)
{
    const auto previous = m_leases.constFind(address);
    if (previous != m_leases.cend() && previous->id != lease.id && m_cache)
        m_cache->endLease(previous->id);
    m_leases.insert(address, lease);
}

QCoro::Task<QString> NativePublicMedia::acquire(QUrl address, CancellationToken token)
{
    if (!isPublicAddress(address))
        throw PalvineError::invalidResponse();

    m_users[address] += 1;
    if (const auto held = m_leases.constFind(address); held != m_leases.cend())
        co_return QString(held->file);
    if (m_cache) {
        if (const std::optional<MediaCacheLease> lease = m_cache->lease(address)) {
            keepLease(address, *lease);
            logHit();
            co_return QString(lease->file);
        }
    }

    auto pending = m_pending.value(address);
    if (!pending.result) {
        const quint64 id = ++m_nextPending;
        const QPointer<NativePublicMedia> self(this);
        // Nobody cancels the download: it runs to its end for whoever still waits.
        pending = Pending{id, std::make_shared<SharedResult<QString>>([self, address, id](CancellationToken) {
                              return download(self, address, id, CancellationToken());
                          })};
        m_pending.insert(address, pending);
    }
    const QPointer<NativePublicMedia> self(this);
    try {
        QString file = co_await pending.result->get(token);
        ensureAlive(self);
        co_return file;
    } catch (...) {
        if (self)
            self->release(address);
        throw;
    }
}

QCoro::Task<QString> NativePublicMedia::download(QPointer<NativePublicMedia> self, QUrl address, quint64 id,
                                                 CancellationToken token)
{
    // The entry goes when the download ends, whatever the outcome, unless a newer one replaced it.
    const auto done = [self, address, id] {
        if (self && self->m_pending.value(address).id == id)
            self->m_pending.remove(address);
    };
    try {
        if (!self || !self->m_cache)
            throw PalvineError::invalidResponse();
        QCoro::Task<QByteArray> fetching = fetch(self->m_session, self->m_cache, address, token);
        const QByteArray data = co_await std::move(fetching);
        if (!self || !self->m_cache)
            throw CancellationError();
        const auto cache = self->m_cache;
        cache->store(data, address);
        const std::optional<MediaCacheLease> lease = cache->lease(address);
        if (!lease)
            throw PalvineError::invalidResponse();
        self->keepLease(address, *lease);
        const qint64 count = data.size();
        NativeMediaTransfers::shared().record(count);
        logDownload(count);
        done();
        co_return QString(lease->file);
    } catch (...) {
        done();
        throw;
    }
}

QCoro::Task<QByteArray> NativePublicMedia::fetch(std::shared_ptr<MediaSession> session,
                                                 std::shared_ptr<MediaCache> cache, QUrl address,
                                                 CancellationToken token)
{
    const std::optional<MediaCachePrefix> held = cache->prefix(address);
    if (held) {
        // Without a strong tag the headers ask for the whole file, and a 200 replaces the prefix.
        const QNetworkRequest request =
            mediaRequest(address, MediaPrefetchPrefix::completionHeaders(held->bytes.size(), held->entityTag));
        QCoro::Task<BoundedDownload> downloading =
            downloadBounded(session.get(), request, downloadLimit, rangeStatuses(), acceptsPublicMediaResponse, token);
        const BoundedDownload rest = co_await std::move(downloading);
        std::optional<QByteArray> whole;
        try {
            whole = MediaPrefetchPrefix::completed(held->bytes, rest.response.status, rest.data,
                                                   MediaDownload::announcedLength(rest.response),
                                                   contentRangeOf(rest.response));
        } catch (const URLError&) {
            // A remainder that does not continue the prefix: neither is kept, the file is fetched whole.
            qCWarning(logPublicMedia) << "public_media_prefix_mismatch";
        }
        cache->removePrefix(address);
        if (whole) {
            if (whole->size() > downloadLimit)
                throw PalvineError::oversizedStream();
            co_return std::move(*whole);
        }
    }
    const QNetworkRequest request = mediaRequest(address, QList<QPair<QByteArray, QByteArray>>());
    QCoro::Task<BoundedDownload> downloading =
        downloadBounded(session.get(), request, downloadLimit, acceptedStatuses(), acceptsPublicMediaResponse, token);
    BoundedDownload fetched = co_await std::move(downloading);
    co_return std::move(fetched.data);
}

QCoro::Task<void> NativePublicMedia::prefetch(QUrl address, CancellationToken token)
{
    if (!isPublicAddress(address))
        throw PalvineError::invalidResponse();
    if (!m_cache || m_leases.contains(address) || m_pending.contains(address) || m_cache->cachedFile(address) ||
        QFileInfo(m_cache->prefixFile(address)).isFile())
        co_return;
    const QPointer<NativePublicMedia> self(this);
    const auto session = m_session;
    const QUuid generation = m_cache->currentGeneration();
    const QNetworkRequest request = mediaRequest(address, MediaPrefetchPrefix::prefetchHeaders());
    BoundedDownload fetched;
    try {
        QCoro::Task<BoundedDownload> downloading = downloadBounded(session.get(), request, MediaPrefetchPrefix::limit,
                                                                   rangeStatuses(), acceptsPublicMediaResponse, token);
        fetched = co_await std::move(downloading);
    } catch (const PalvineError& error) {
        // A whole file past the limit is not kept ahead of need; it is fetched when it plays.
        if (error.kind() != PalvineError::Kind::oversizedStream)
            throw;
        logPrefix(0, MediaPrefetchPrefix::Storage::refused);
        co_return;
    }
    ensureAlive(self);
    const auto cache = self->m_cache;
    const qint64 received = fetched.data.size();
    const MediaPrefetchPrefix::Storage storage = MediaPrefetchPrefix::storage(
        received, fetched.response.status, MediaDownload::announcedLength(fetched.response),
        contentRangeOf(fetched.response));
    logPrefix(received, storage);
    // A download that finished meanwhile holds the whole file: the prefix is not wanted any more.
    if (!cache || cache->cachedFile(address) || self->m_pending.contains(address))
        co_return;
    switch (storage) {
    case MediaPrefetchPrefix::Storage::complete:
        cache->store(fetched.data, address, generation);
        break;
    case MediaPrefetchPrefix::Storage::prefix: {
        MediaCachePrefix prefix;
        prefix.bytes = fetched.data;
        prefix.entityTag = strongEntityTag(fetched.response);
        cache->storePrefix(prefix, address, generation);
        break;
    }
    case MediaPrefetchPrefix::Storage::refused:
        break;
    }
    NativeMediaTransfers::shared().record(received);
}

void NativePublicMedia::release(const QUrl& address)
{
    const auto users = m_users.find(address);
    if (users == m_users.end())
        return;
    if (*users > 1) {
        *users -= 1;
        return;
    }
    m_users.erase(users);
    const auto lease = m_leases.find(address);
    if (lease == m_leases.end())
        return;
    if (m_cache)
        m_cache->endLease(lease->id);
    m_leases.erase(lease);
}

} // namespace palvine
