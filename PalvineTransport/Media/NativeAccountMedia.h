#pragma once

#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/MediaSession.h"
#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/SharedResult.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

// The signed-in account's own media: downloaded with the bearer token, kept in the account's media
// cache with the entity tag and freshness beside each body, served while fresh, revalidated when
// stale. "no-store" bodies are handed out as transient files deleted when their holder finishes.
// Every operation of an older account state (a reset replaced the epoch) ends with CancellationError.
class NativeAccountMedia : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 cacheLimit = 536'870'912;
    static constexpr qint64 downloadLimit = 67'108'864;
    static constexpr double longestFreshness = 31'536'000.0;

    // The sidecar record of a cached body.
    struct Metadata {
        std::optional<QString> etag;
        QDateTime freshUntil;

        QByteArray encoded() const;
        static std::optional<Metadata> decoded(const QByteArray& json);
    };

    // Touches no file. `directory` is the base folder (the user's cache folder when absent).
    NativeAccountMedia(QUrl origin, std::shared_ptr<AuthSession> auth, std::shared_ptr<MediaSession> session = {},
                       std::optional<QString> directory = {}, QObject* parent = nullptr);
    ~NativeAccountMedia() override;

    // Makes the account active: the previous account's media and every other entry of the root go.
    // Throws the file system's failure; then no account is active.
    void activate(const QString& account);
    // Deletes the media of every account of this service address.
    void clear();

    // The local file of an account media address. Throws PalvineError::unauthenticated outside the
    // account routes or with no active account, CancellationError when the account, user or token
    // changed meanwhile, and the download's and cache's failures.
    QCoro::Task<NativeResolvedMedia> resolve(QUrl address, CancellationToken token = {});

    const std::optional<QString>& account() const { return m_account; }
    QUuid epoch() const { return m_epoch; }
    const std::shared_ptr<MediaCache>& cache() const { return m_cache; }
    const QString& root() const { return m_root; }
    QString accountFolder(const QString& account) const;
    QString sidecar(const QString& account, const QUrl& address) const;
    qsizetype transientCount() const { return m_transientFiles.size(); }

    // Seconds the body stays fresh under this Cache-Control value.
    static double freshnessLifetime(const QString& cacheControl);

private:
    struct Pending {
        quint64 id = 0;
        std::shared_ptr<SharedResult<std::optional<QByteArray>>> result;
    };

    void reset();
    void discardTransient(const QString& file);
    QCoro::Task<QString> checkedToken(QString account, QUuid epoch, CancellationToken token);
    static QCoro::Task<std::optional<QByteArray>> download(QPointer<NativeAccountMedia> self, QUrl address,
                                                           QString account, QUuid epoch,
                                                           std::shared_ptr<MediaCache> cache, quint64 id,
                                                           CancellationToken token);
    static QCoro::Task<NativeResolvedMedia> resolveIn(QPointer<NativeAccountMedia> self, QUrl address,
                                                      CancellationToken token);
    void updateSidecar(const QString& account, const QUrl& address, const HttpReply& response,
                       const std::optional<Metadata>& stored);

    QUrl m_origin;
    QString m_originText;
    std::shared_ptr<AuthSession> m_auth;
    std::shared_ptr<MediaSession> m_session;
    QString m_root;
    std::optional<QString> m_account;
    QUuid m_epoch = QUuid::createUuid();
    std::shared_ptr<MediaCache> m_cache;
    QHash<QUrl, Pending> m_pending;
    QSet<QString> m_transientFiles;
    quint64 m_nextPending = 0;
};

} // namespace palvine
