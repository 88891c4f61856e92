#pragma once

#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/MediaSession.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/SharedResult.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

// Media outside the service's API (covers, clips, images on public hosts), kept in the "public-cdn"
// cache. Each address is downloaded once however many callers ask at the same time; while an address
// has users, one cache lease keeps its file in place.
class NativePublicMedia : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 cacheLimit = 536'870'912;
    static constexpr qint64 downloadLimit = 67'108'864;

    // Never fails: a cache that cannot be made is absent, and downloads then fail.
    explicit NativePublicMedia(std::shared_ptr<MediaSession> session = {}, std::optional<QString> directory = {},
                               QObject* parent = nullptr);
    ~NativePublicMedia() override;

    // The one store of the process, made on first use.
    static NativePublicMedia& shared();

    // The local file of the address; every success is matched by one release(). Throws
    // PalvineError::invalidResponse for an address that is not "https" outside "/api/".
    QCoro::Task<QString> acquire(QUrl address, CancellationToken token = {});
    void release(const QUrl& address);

    // Fetches and keeps only the clip's leading bytes, so a later acquire() starts from them and asks
    // for the rest. Nothing is fetched when the file or a prefix is already held or being downloaded; an
    // answer the prefix rules refuse stores nothing. Same address rule and errors as acquire().
    QCoro::Task<void> prefetch(QUrl address, CancellationToken token = {});

    const std::shared_ptr<MediaCache>& cache() const { return m_cache; }
    int users(const QUrl& address) const { return m_users.value(address); }
    bool hasLease(const QUrl& address) const { return m_leases.contains(address); }
    bool isPending(const QUrl& address) const { return m_pending.contains(address); }

private:
    struct Pending {
        quint64 id = 0;
        std::shared_ptr<SharedResult<QString>> result;
    };

    static QCoro::Task<QString> download(QPointer<NativePublicMedia> self, QUrl address, quint64 id,
                                         CancellationToken token);
    // The whole file: the held prefix completed with the rest when the server still has the same file,
    // else a plain download.
    static QCoro::Task<QByteArray> fetch(std::shared_ptr<MediaSession> session, std::shared_ptr<MediaCache> cache,
                                         QUrl address, CancellationToken token);
    void keepLease(const QUrl& address, const MediaCacheLease& lease);

    std::shared_ptr<MediaCache> m_cache;
    std::shared_ptr<MediaSession> m_session;
    QHash<QUrl, Pending> m_pending;
    QHash<QUrl, int> m_users;
    QHash<QUrl, MediaCacheLease> m_leases;
    quint64 m_nextPending = 0;
};

} // namespace palvine
