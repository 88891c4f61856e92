#include "PalvineTransport/Media/NativePublicMedia.h"

#include "PalvineModels/Core/AddressUserInfo.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineTransport/Stores/BoundedDownload.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/Log.h"

#include <QCoreApplication>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logPublicMedia, "com.palvine.app", "Startup")

constexpr int downloadTimeoutMs = 60'000;

// Kept out of the coroutines: g++ 12 cannot build an initializer list inside a coroutine frame.
QSet<int> acceptedStatuses()
{
    return {200};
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
    if (address.scheme() != QLatin1String("https") || hasUserInfo(address) ||
        address.path(QUrl::FullyDecoded).startsWith(QLatin1String("/api/")))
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
        QNetworkRequest request(address);
        request.setTransferTimeout(downloadTimeoutMs);
        const auto session = self->m_session;
        QCoro::Task<BoundedDownload> downloading = downloadBounded(
            session.get(), request, downloadLimit, acceptedStatuses(), acceptsPublicMediaResponse, token);
        BoundedDownload fetched = co_await std::move(downloading);
        if (!self || !self->m_cache)
            throw CancellationError();
        const auto cache = self->m_cache;
        cache->store(fetched.data, address);
        const std::optional<MediaCacheLease> lease = cache->lease(address);
        if (!lease)
            throw PalvineError::invalidResponse();
        self->keepLease(address, *lease);
        const qint64 count = fetched.data.size();
        NativeMediaTransfers::shared().record(count);
        logDownload(count);
        done();
        co_return QString(lease->file);
    } catch (...) {
        done();
        throw;
    }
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
