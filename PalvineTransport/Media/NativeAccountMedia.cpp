#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaIdentity.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineModels/Storage/NativePrivateFiles.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Stores/BoundedDownload.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/PlatformError.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace palvine {

namespace {

constexpr int downloadTimeoutMs = 30'000;
// Sidecar times count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateMs = 978'307'200'000;
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString lowerCacheControl(const HttpReply& response)
{
    return QString::fromLatin1(response.header("Cache-Control").value_or(QByteArray())).toLower();
}

// Outside the coroutines: g++ 12 cannot build an initializer list inside a coroutine frame.
QSet<int> acceptedStatuses()
{
    return {200, 304};
}

void removeEntry(const QFileInfo& entry)
{
    const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                             : QFile::remove(entry.absoluteFilePath());
    if (!removed)
        throw PlatformError(QStringLiteral("account media entry cannot be removed: %1").arg(entry.absoluteFilePath()));
}

} // namespace

QByteArray NativeAccountMedia::Metadata::encoded() const
{
    QJsonObject object;
    if (etag)
        object.insert(QStringLiteral("etag"), *etag);
    object.insert(QStringLiteral("freshUntil"), double(freshUntil.toMSecsSinceEpoch() - referenceDateMs) / 1000.0);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<NativeAccountMedia::Metadata> NativeAccountMedia::Metadata::decoded(const QByteArray& json)
{
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(json);
    if (!document || !document->qt().isObject())
        return std::nullopt;
    const QJsonObject object = document->qt().toObject();
    const QJsonValue fresh = object.value(QStringLiteral("freshUntil"));
    const QJsonValue etag = object.value(QStringLiteral("etag"));
    if (!fresh.isDouble() || !(etag.isUndefined() || etag.isString()))
        return std::nullopt;
    const double ms = fresh.toDouble() * 1000.0 + double(referenceDateMs);
    // Far beyond any real date: refused rather than converted out of range.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.0e15)
        return std::nullopt;
    Metadata metadata;
    if (etag.isString())
        metadata.etag = etag.toString();
    metadata.freshUntil = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    return metadata;
}

NativeAccountMedia::NativeAccountMedia(QUrl origin, std::shared_ptr<AuthSession> auth,
                                       std::shared_ptr<MediaSession> session, std::optional<QString> directory,
                                       QObject* parent)
    : QObject(parent), m_origin(std::move(origin)), m_originText(m_origin.toString(QUrl::FullyEncoded)),
      m_auth(std::move(auth)),
      m_session(session ? std::move(session) : std::make_shared<MediaSession>(MediaSession::Redirects::never))
{
    const QString base = directory ? *directory : StandardPaths::caches();
    m_root =
        QDir::cleanPath(QDir(base).absoluteFilePath(QStringLiteral("PalvinePetMedia/") + hashedName(m_originText)));
}

QString NativeAccountMedia::accountFolder(const QString& account) const
{
    return m_root + u'/' + hashedName(account);
}

QString NativeAccountMedia::sidecar(const QString& account, const QUrl& address) const
{
    return accountFolder(account) + u'/' + NativeMediaIdentity::key(address) + QStringLiteral(".json");
}

double NativeAccountMedia::freshnessLifetime(const QString& cacheControl)
{
    const QString cc = cacheControl.toLower();
    if (cc.contains(QLatin1String("no-cache")))
        return 0;
    double maxAge = 0;
    for (const QString& raw : cacheControl.split(u',', Qt::SkipEmptyParts)) {
        QString piece = raw;
        while (!piece.isEmpty() && (piece.front() == u' ' || piece.front() == u'\t'))
            piece.remove(0, 1);
        while (!piece.isEmpty() && (piece.back() == u' ' || piece.back() == u'\t'))
            piece.chop(1);
        if (!piece.startsWith(QLatin1String("max-age="), Qt::CaseInsensitive))
            continue;
        const QString number = piece.mid(8);
        bool ok = false;
        const double parsed = number.toDouble(&ok);
        // The whole text must be the number: no spaces or quotation marks around it.
        const bool clean = !number.isEmpty() && !number.front().isSpace() && !number.back().isSpace();
        maxAge = ok && clean ? parsed : 0;
        break;
    }
    if (std::isnan(maxAge) || maxAge < 0)
        return 0;
    return std::min(maxAge, longestFreshness);
}

NativeAccountMedia::~NativeAccountMedia()
{
    // Dropping a shared download cancels it, and its end looks at this store while the store is still
    // an object: a new epoch first tells it that nothing here is its own any more.
    m_epoch = QUuid::createUuid();
    const QHash<QUrl, Pending> pending = std::exchange(m_pending, {});
}

void NativeAccountMedia::reset()
{
    m_epoch = QUuid::createUuid();
    m_account.reset();
    m_cache.reset();
    // Dropping a shared download cancels it.
    m_pending.clear();
    for (const QString& file : std::as_const(m_transientFiles))
        QFile::remove(file);
    m_transientFiles.clear();
}

void NativeAccountMedia::activate(const QString& account)
{
    if (m_account == account)
        return;
    const std::shared_ptr<MediaCache> previous = m_cache;
    reset();
    if (previous)
        previous->clear();

    StandardPaths::folder(m_root);
    const QString folder = accountFolder(account);
    const QString folderName = QFileInfo(folder).fileName();
    const QFileInfoList entries =
        QDir(m_root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() != folderName)
            removeEntry(entry);
    }

    m_cache = std::make_shared<MediaCache>(account + u'|' + m_originText, cacheLimit, folder);

    const QFileInfoList leftovers =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : leftovers) {
        if (entry.suffix() == QLatin1String("transient"))
            removeEntry(entry);
    }
    if (!QFile::setPermissions(m_root, ownerOnlyFolder) || !QFile::setPermissions(folder, ownerOnlyFolder))
        throw PlatformError(QStringLiteral("account media folder permissions cannot be set: %1").arg(folder));
    // Cache folders are not backed up on this platform; nothing to mark.
    m_account = account;
}

void NativeAccountMedia::clear()
{
    const std::shared_ptr<MediaCache> previous = m_cache;
    reset();
    if (previous)
        previous->clear();
    QDir root(m_root);
    if (QFileInfo::exists(m_root) && !root.removeRecursively())
        throw PlatformError(QStringLiteral("account media folder cannot be removed: %1").arg(m_root));
}

void NativeAccountMedia::discardTransient(const QString& file)
{
    if (m_transientFiles.remove(file))
        QFile::remove(file);
}

QCoro::Task<QString> NativeAccountMedia::checkedToken(QString account, QUuid epoch, CancellationToken token)
{
    if (m_account != account || m_epoch != epoch)
        throw CancellationError();
    const std::optional<AuthUser>& user = m_auth->user();
    if (!user || user->id != account)
        throw CancellationError();
    const QPointer<NativeAccountMedia> self(this);
    const auto auth = m_auth;
    const std::optional<QString> stored = co_await auth->store().load();
    if (!stored || !self || self->m_account != account || self->m_epoch != epoch || token.isCancelled())
        throw CancellationError();
    co_return QString(*stored);
}

QCoro::Task<NativeResolvedMedia> NativeAccountMedia::resolve(QUrl address, CancellationToken token)
{
    return resolveIn(QPointer<NativeAccountMedia>(this), std::move(address), std::move(token));
}

QCoro::Task<NativeResolvedMedia> NativeAccountMedia::resolveIn(QPointer<NativeAccountMedia> self, QUrl address,
                                                               CancellationToken token)
{
    if (NativeMediaResolver::route(address, self->m_origin) != NativeMediaResolver::Route::account)
        throw PalvineError::unauthenticated();
    if (!self->m_account || !self->m_cache)
        throw PalvineError::unauthenticated();
    const QString account = *self->m_account;
    const QUuid epoch = self->m_epoch;
    const std::shared_ptr<MediaCache> cache = self->m_cache;

    co_await self->checkedToken(account, epoch, token);
    ensureAlive(self);

    Pending pending = self->m_pending.value(address);
    if (!pending.result) {
        const quint64 id = ++self->m_nextPending;
        pending = Pending{id, std::make_shared<SharedResult<std::optional<QByteArray>>>(
                                  [self, address, account, epoch, cache, id](CancellationToken work) {
                                      return download(self, address, account, epoch, cache, id, work);
                                  })};
        self->m_pending.insert(address, pending);
    }
    const std::optional<QByteArray> bytes = co_await pending.result->get(token);
    ensureAlive(self);
    co_await self->checkedToken(account, epoch, token);
    ensureAlive(self);

    if (!bytes) {
        const std::optional<MediaCacheLease> lease = cache->lease(address);
        if (!lease)
            throw PalvineError::invalidResponse();
        try {
            co_await self->checkedToken(account, epoch, token);
        } catch (...) {
            cache->endLease(lease->id);
            throw;
        }
        const std::weak_ptr<MediaCache> weakCache = cache;
        const QUuid id = lease->id;
        co_return NativeResolvedMedia{lease->file, NativeResolvedMedia::finishing([weakCache, id] {
                                          if (const auto held = weakCache.lock())
                                              held->endLease(id);
                                      })};
    }

    const QString file = self->accountFolder(account) + u'/' +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".transient");
    NativePrivateFiles::write(*bytes, file);
    self->m_transientFiles.insert(file);
    co_return NativeResolvedMedia{file, NativeResolvedMedia::finishing([self, file] {
                                      if (self)
                                          self->discardTransient(file);
                                  })};
}

QCoro::Task<std::optional<QByteArray>> NativeAccountMedia::download(QPointer<NativeAccountMedia> self, QUrl address,
                                                                    QString account, QUuid epoch,
                                                                    std::shared_ptr<MediaCache> cache, quint64 id,
                                                                    CancellationToken token)
{
    // The owner's entry goes when the download ends, unless a reset already emptied the table.
    const auto done = [self, address, epoch, id] {
        if (self && self->m_epoch == epoch && self->m_pending.value(address).id == id)
            self->m_pending.remove(address);
    };
    try {
        ensureAlive(self);
        const QString sent = co_await self->checkedToken(account, epoch, token);
        ensureAlive(self);
        const QUuid generation = cache->currentGeneration();
        const bool cached = cache->cachedFile(address).has_value();
        const QString sidecarPath = self->sidecar(account, address);
        std::optional<Metadata> metadata;
        {
            QFile file(sidecarPath);
            if (file.open(QIODevice::ReadOnly))
                metadata = Metadata::decoded(file.readAll());
        }
        if (cached && metadata && metadata->freshUntil > QDateTime::currentDateTimeUtc()) {
            done();
            co_return std::nullopt;
        }

        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(downloadTimeoutMs);
        request.setRawHeader("Authorization", BearerCredential::header(sent));
        if (cached && metadata && metadata->etag)
            request.setRawHeader("If-None-Match", metadata->etag->toUtf8());
        const auto session = self->m_session;
        QCoro::Task<BoundedDownload> downloading = downloadBounded(
            session.get(), request, downloadLimit, acceptedStatuses(), acceptsAccountMediaResponse, token);
        BoundedDownload fetched = co_await std::move(downloading);
        ensureAlive(self);
        if (co_await self->checkedToken(account, epoch, token) != sent)
            throw CancellationError();
        ensureAlive(self);

        if (fetched.response.status == 304) {
            if (!cached || !metadata || !metadata->etag)
                throw PalvineError::invalidResponse();
            co_await self->checkedToken(account, epoch, token);
            ensureAlive(self);
            self->updateSidecar(account, address, fetched.response, metadata);
            done();
            co_return std::nullopt;
        }

        if (co_await self->checkedToken(account, epoch, token) != sent)
            throw CancellationError();
        ensureAlive(self);
        const qint64 count = fetched.data.size();
        if (lowerCacheControl(fetched.response).contains(QLatin1String("no-store"))) {
            QFile::remove(sidecarPath);
            NativeMediaTransfers::shared().record(count);
            done();
            co_return std::optional<QByteArray>(std::move(fetched.data));
        }
        cache->store(fetched.data, address, generation);
        NativeMediaTransfers::shared().record(count);
        co_await self->checkedToken(account, epoch, token);
        ensureAlive(self);
        self->updateSidecar(account, address, fetched.response, metadata);
        done();
        co_return std::nullopt;
    } catch (...) {
        done();
        throw;
    }
}

void NativeAccountMedia::updateSidecar(const QString& account, const QUrl& address, const HttpReply& response,
                                       const std::optional<Metadata>& stored)
{
    const QString path = sidecar(account, address);
    const QString cc = lowerCacheControl(response);
    if (cc.contains(QLatin1String("no-store"))) {
        QFile::remove(path);
        throw PalvineError::invalidResponse();
    }
    const double lifetime =
        freshnessLifetime(QString::fromLatin1(response.header("Cache-Control").value_or(QByteArray())));
    Metadata metadata;
    if (const std::optional<QByteArray> etag = response.header("ETag"))
        metadata.etag = QString::fromUtf8(*etag);
    else if (response.status == 304 && stored)
        metadata.etag = stored->etag;
    metadata.freshUntil = QDateTime::currentDateTimeUtc().addMSecs(qint64(lifetime * 1000.0));
    NativePrivateFiles::write(metadata.encoded(), path);
}

} // namespace palvine
