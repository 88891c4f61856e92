// Media of the service fetched as bytes: the media data fetch with its size and type rules, the capped
// reads of account files and attachments, life and line media, and skill media.
#include "PalvineModels/Attachments/AttachmentRoute.h"
#include "PalvineModels/Attachments/NativeAttachmentSource.h"
#include "PalvineModels/Catalogue/BundledAmbience.h"
#include "PalvineModels/Core/AddressUserInfo.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/Log.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logStartup, "com.palvine.app", "Startup")

constexpr int mediaTimeoutMs = 60'000;
constexpr qint64 smallCap = 16'777'216;
constexpr qint64 largeCap = 67'108'864;
constexpr qint64 audioAtPathCap = 33'554'432;

bool isAsciiIdentifierCharacter(QChar c, bool colon)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' ||
           (colon && c == u':');
}

// Letters, digits, "_", ":" and "-", at least one.
QString checkedIdentifier(const QString& text)
{
    if (text.isEmpty())
        throw PalvineError::invalidResponse();
    for (const QChar c : text) {
        if (!isAsciiIdentifierCharacter(c, true))
            throw PalvineError::invalidResponse();
    }
    return text;
}

const QSet<QString>& skillMediaQueryNames()
{
    static const QSet<QString> names{QStringLiteral("scene"), QStringLiteral("kind"), QStringLiteral("role"),
                                     QStringLiteral("receipt"), QStringLiteral("take")};
    return names;
}

// The query items of a skill-media address, each name once and from the known names.
QMap<QString, QString> skillMediaQuery(const QString& rawQuery)
{
    QMap<QString, QString> query;
    if (rawQuery.isEmpty())
        return query;
    const QStringList items = rawQuery.split(u'&');
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(u'=');
        const QString name = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        const QString value = equals < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
        if (!skillMediaQueryNames().contains(name) || query.contains(name))
            throw PalvineError::invalidResponse();
        query.insert(name, value);
    }
    return query;
}

QByteArray photoSourceBody(const QString& key)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("key"), JSONValue(key)}}).data();
}

const QString nativeCompanionsPath = QStringLiteral("api/native/v1/companions/");

// Reads the answer of a request into memory after the checks of its head, with the signed-in
// session compared before the bytes are handed back.
struct CappedRule {
    qint64 cap = smallCap;
    QString mediaTypePrefix; // the whole media type when `exactMediaType`
    bool exactMediaType = false;
    bool lengthBeforeMediaType = false;
    // A reply that is not HTTP or has another status is a server refusal rather than unreadable content.
    bool statusAsServerError = false;
};

QCoro::Task<void> requireSameToken(std::shared_ptr<AuthSession> auth, QByteArray authorization)
{
    const std::optional<QString> stored = co_await auth->store().load();
    if (!BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
}

QCoro::Task<QByteArray> cappedDownload(QPointer<NetworkSession> session, std::shared_ptr<AuthSession> auth,
                                       ServiceRequest request, CappedRule rule, CancellationToken token)
{
    const QByteArray authorization = request.authorization();
    if (!session)
        throw CancellationError();
    NetworkSession::Opened opened =
        co_await session->open(request.request, request.method, request.body.value_or(QByteArray()), token);
    const HttpReply& head = opened.head;
    if (head.status != 200) {
        if (!rule.statusAsServerError)
            throw PalvineError::invalidResponse();
        throw PalvineError::server(head.status == 0 ? 503 : head.status, QString());
    }
    const auto typeAccepted = [&] {
        const std::optional<QString> type = MediaDownload::mediaType(head);
        return type && (rule.exactMediaType ? *type == rule.mediaTypePrefix : type->startsWith(rule.mediaTypePrefix));
    };
    const bool lengthAccepted = MediaDownload::announcedLength(head) <= rule.cap;
    if (rule.lengthBeforeMediaType) {
        if (!lengthAccepted || !typeAccepted())
            throw PalvineError::invalidResponse();
    } else if (!typeAccepted() || !lengthAccepted) {
        throw PalvineError::invalidResponse();
    }
    QByteArray body = co_await MediaDownload::readBody(std::move(opened), rule.cap, token);
    token.checkCancelled();
    co_await requireSameToken(auth, authorization);
    co_return body;
}

// A fetch goes on only while the client lives, its local epoch is unchanged and, for an authorized
// request, the stored token is still the one it was sent with.
QCoro::Task<void> requireCurrent(QPointer<PalvineClient> self, QUuid epoch, std::shared_ptr<AuthSession> auth,
                                 QByteArray authorization, CancellationToken token)
{
    token.checkCancelled();
    if (!self || self->localEpoch() != epoch)
        throw CancellationError();
    if (!authorization.isEmpty()) {
        co_await requireSameToken(auth, authorization);
        ensureAlive(self);
    }
}

// An opened answer whose body was read only when it is a 200 of an accepted media type.
struct AcceptedAnswer {
    HttpReply head;
    bool readable = false;
    MediaDownload::Collected collected;
};

// Opens `request` and reads its body within `cap` when the answer is a 200 whose media type begins with
// one of `prefixes`; any other answer is dropped unread. The caller makes its session checks afterwards.
QCoro::Task<AcceptedAnswer> openAccepted(NetworkSession* session, QNetworkRequest request, QByteArray method,
                                         QStringList prefixes, qint64 cap, CancellationToken token)
{
    NetworkSession::Opened opened = co_await session->open(request, method, QByteArray(), token);
    AcceptedAnswer answer;
    answer.head = opened.head;
    answer.readable =
        answer.head.status == 200 && std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString& prefix) {
            return MediaDownload::hasMediaTypePrefix(answer.head, prefix);
        });
    if (answer.readable)
        answer.collected = co_await MediaDownload::collect(std::move(opened), cap, token);
    else
        opened.reply.reset();
    co_return answer;
}

// Songs are audio of up to 64 MiB, every other attachment a picture of up to 16 MiB.
CappedRule attachmentRule(bool song)
{
    if (song)
        return CappedRule{largeCap, QStringLiteral("audio/"), false, true, true};
    return CappedRule{smallCap, QStringLiteral("image/"), false, true, true};
}

std::optional<QString> signedInID(const AuthSession& auth)
{
    if (!auth.user())
        return std::nullopt;
    return auth.user()->id;
}

QNetworkRequest plainRequest(const QUrl& address)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(mediaTimeoutMs);
    return request;
}

// The raw pieces of a reference as written: QUrl lower-cases scheme and host, and the origin rules
// compare them exactly.
struct WrittenReference {
    std::optional<QString> scheme;
    std::optional<QString> host;
    std::optional<QString> query; // still percent-encoded
};

WrittenReference written(const QString& text)
{
    WrittenReference parts;
    QString rest = text;
    const qsizetype fragment = rest.indexOf(u'#');
    if (fragment >= 0)
        rest.truncate(fragment);
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        parts.query = rest.mid(question + 1);
        rest.truncate(question);
    }
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype slash = rest.indexOf(u'/');
    if (colon > 0 && (slash < 0 || colon < slash)) {
        parts.scheme = rest.left(colon);
        rest = rest.mid(colon + 1);
    }
    if (rest.startsWith(QLatin1String("//"))) {
        QString authority = rest.mid(2);
        const qsizetype end = authority.indexOf(u'/');
        if (end >= 0)
            authority.truncate(end);
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0)
            authority = authority.mid(at + 1);
        if (authority.startsWith(u'[')) {
            const qsizetype close = authority.indexOf(u']');
            authority = close < 0 ? authority.mid(1) : authority.mid(1, close - 1);
        } else {
            const qsizetype port = authority.indexOf(u':');
            if (port >= 0)
                authority.truncate(port);
        }
        parts.host = authority;
    }
    return parts;
}

// A reference read relative to the base address.
struct Resolved {
    QUrl address;
    WrittenReference written;
    bool sameOrigin = false;
};

Resolved resolveReference(const QString& reference, const QUrl& base)
{
    const QUrl relative(reference, QUrl::StrictMode);
    if (!relative.isValid())
        throw PalvineError::invalidResponse();
    Resolved resolved;
    resolved.address = base.resolved(relative);
    if (!resolved.address.isValid())
        throw PalvineError::invalidResponse();
    resolved.written = written(reference);
    const QString scheme = resolved.written.scheme.value_or(base.scheme());
    const QString host = resolved.written.host.value_or(base.host());
    resolved.sameOrigin = scheme == base.scheme() && host == base.host() && resolved.address.port(-1) == base.port(-1);
    return resolved;
}

bool matchesWhole(const QString& pattern, const QString& text)
{
    const QRegularExpression expression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"));
    return expression.match(text).hasMatch();
}

// A path with a "." or ".." segment could leave the route it names once the service normalises it.
bool hasDotSegment(const QString& path)
{
    const QStringList segments = path.split(u'/');
    return segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."));
}

// The service media routes to which the bearer token may go, apart from the resolver's account media.
bool isProtectedRoute(const QString& path, const std::optional<QString>& query)
{
    if (path.startsWith(QLatin1String("/api/pet-assets/")))
        return !hasDotSegment(path);
    if (matchesWhole(QStringLiteral(
                         "/api/native/v1/companions/[A-Za-z0-9_:-]+/life/moments/shorts/[A-Za-z0-9_-]+/(poster|video)"),
                     path) ||
        matchesWhole(
            QStringLiteral("/api/native/v1/companions/[A-Za-z0-9_:-]+/life/wardrobe-reference-source/[a-f0-9]{32}"),
            path) ||
        matchesWhole(QStringLiteral("/api/native/v1/companions/[A-Za-z0-9_:-]+/life/photo-wall/media"), path))
        return true;
    if (!query &&
        (matchesWhole(QStringLiteral("/api/owner-photos/[A-Za-z0-9_-]+/image"), path) ||
         matchesWhole(QStringLiteral("/api/companions/[A-Za-z0-9_:-]+/creations/[A-Za-z0-9_-]+/image"), path)))
        return true;
    const bool versionQuery = !query || matchesWhole(QStringLiteral("v=[A-Za-z0-9_-]{1,128}"), *query);
    return versionQuery &&
           (matchesWhole(QStringLiteral("/api/companions/[A-Za-z0-9_:-]+/shorts/actor"), path) ||
            matchesWhole(QStringLiteral(
                             "/api/companions/[A-Za-z0-9_:-]+/shorts/[A-Za-z0-9_-]+/(actor|source-image|poster|video)"),
                         path));
}

QCoro::Task<QByteArray> resolvedBytes(NativeMediaResolver resolver, QUrl address, CancellationToken token)
{
    NativeResolvedMedia media = co_await resolver.resolve(address, token);
    QFile file(media.file);
    std::optional<QByteArray> bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    if (media.finish)
        co_await media.finish();
    if (!bytes)
        throw PalvineError::invalidResponse(); // the file could not be read
    token.checkCancelled();
    co_return std::move(*bytes);
}

// Built outside the coroutine: g++ 12 mishandles braced class values inside them.
ServiceCall attachmentSourceCall(const QString& petID, const QString& kind, const QString& id)
{
    return ServiceCall{AttachmentRoute::path(petID, kind, id, false), QStringLiteral("GET")};
}

} // namespace

// The media data fetch.

QCoro::Task<QByteArray> PalvineClient::mediaData(ServiceRequest request, qint64 maxBytes, QString mediaTypePrefix,
                                                 std::optional<QUrl> cacheKey, CancellationToken token)
{
    QUrl key = request.request.url();
    if (cacheKey)
        key = *cacheKey;
    if (key.isEmpty())
        throw PalvineError::invalidResponse();
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> account = m_localAccount;
    const QUuid epoch = m_localEpoch;
    const QByteArray authorization = request.authorization();

    // The saved-media cache serves and keeps media only while the signed-in user is the local account.
    const std::optional<QString> user = signedInID(*auth);
    const std::shared_ptr<MediaCache> cache = (user == account) ? m_savedMedia : nullptr;
    QUuid generation;
    if (cache) {
        generation = cache->currentGeneration();
        if (const std::optional<MediaCacheLease> lease = cache->lease(key)) {
            QByteArray cached;
            QFile file(lease->file);
            if (file.open(QIODevice::ReadOnly))
                cached = file.readAll();
            file.close();
            cache->endLease(lease->id);
            QCoro::Task<void> checking = requireCurrent(self, epoch, auth, authorization, token);
            co_await std::move(checking);
            if (!cached.isEmpty() && cached.size() <= maxBytes) {
                qCInfo(logStartup).noquote()
                    << QStringLiteral("media_hit downloaded_bytes=0 bytes=%1").arg(cached.size());
                co_return cached;
            }
        }
    }

    NetworkSession::Opened opened =
        co_await m_session->open(request.request, request.method, request.body.value_or(QByteArray()), token);
    const HttpReply& head = opened.head;
    if (head.status == 0)
        throw PalvineError::invalidResponse();
    if (MediaDownload::announcedLength(head) > maxBytes)
        throw PalvineError::oversizedStream();
    if (head.status != 200 || !MediaDownload::hasMediaTypePrefix(head, mediaTypePrefix))
        throw PalvineError::invalidResponse();
    const QByteArray body = co_await MediaDownload::readBody(std::move(opened), maxBytes, token);

    QCoro::Task<void> checking = requireCurrent(self, epoch, auth, authorization, token);
    co_await std::move(checking);
    if (cache && user && signedInID(*auth) == account) {
        try {
            cache->store(body, key, generation);
        } catch (...) {
            // Not kept: the next fetch downloads again.
        }
    }
    NativeMediaTransfers::shared().record(body.size());
    qCInfo(logStartup).noquote() << QStringLiteral("media_download downloaded_bytes=%1").arg(body.size());
    co_return body;
}

// Protected media.

QCoro::Task<QByteArray> PalvineClient::protectedMedia(QString reference, CancellationToken token)
{
    const QUrl base = m_configuration.baseURL();
    const Resolved resolved = resolveReference(reference, base);
    const QUrl address = resolved.address;
    if (hasUserInfo(address))
        throw PalvineError::invalidResponse();
    const QString path = address.path(QUrl::FullyDecoded);
    const std::optional<QString>& query = resolved.written.query;
    const NativeMediaResolver resolver = *m_media;

    if (!resolved.sameOrigin) {
        if (NativeMediaResolver::route(address, base) != NativeMediaResolver::Route::publicCDN)
            throw PalvineError::invalidResponse();
        co_return co_await resolvedBytes(resolver, address, token);
    }
    if (path.startsWith(QLatin1String("/api/pet-assets/")) &&
        NativeMediaResolver::route(address, base) == NativeMediaResolver::Route::account)
        co_return co_await resolvedBytes(resolver, address, token);

    const bool protectedRoute = isProtectedRoute(path, query) ||
                                NativeMediaResolver::route(address, base) == NativeMediaResolver::Route::account;
    const bool sharesPath = matchesWhole(QStringLiteral("/api/shares/[A-Za-z0-9_-]+/(image|video)"), path);
    if (!protectedRoute && !sharesPath && path.startsWith(QLatin1String("/api/")))
        throw PalvineError::invalidResponse();

    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> userBefore = signedInID(*auth);
    const std::optional<QString> tokenBefore = co_await auth->store().load();
    ensureAlive(self);
    QNetworkRequest request(address);
    request.setTransferTimeout(mediaTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (protectedRoute) {
        if (!userBefore || !tokenBefore)
            throw PalvineError::unauthenticated();
        request.setRawHeader("Authorization", BearerCredential::header(*tokenBefore));
    }
    const QStringList mediaPrefixes{QString::fromLatin1("image/"), QString::fromLatin1("video/"),
                                    QString::fromLatin1("audio/")};
    QCoro::Task<AcceptedAnswer> opening =
        openAccepted(m_session, request, QByteArrayLiteral("GET"), mediaPrefixes, largeCap, token);
    AcceptedAnswer answer = co_await std::move(opening);
    const bool readable = answer.readable;
    MediaDownload::Collected& collected = answer.collected;

    token.checkCancelled();
    ensureAlive(self);
    const std::optional<QString> userAfter = signedInID(*auth);
    if (userAfter != userBefore)
        throw CancellationError();
    const std::optional<QString> tokenAfter = co_await auth->store().load();
    if (tokenAfter != tokenBefore)
        throw CancellationError();
    if (!readable || collected.exceeded)
        throw PalvineError::invalidResponse();
    co_return std::move(collected.body);
}

// Account files and attachments.

QCoro::Task<QByteArray> PalvineClient::accountAvatar(CancellationToken token)
{
    ServiceRequest request =
        co_await authorizedRequest(QStringLiteral("api/native/v1/account/avatar"), QStringLiteral("GET"));
    co_return co_await cappedDownload(m_session, m_auth, std::move(request),
                                      CappedRule{smallCap, QStringLiteral("image/"), false, false, false}, token);
}

QCoro::Task<QByteArray> PalvineClient::accountExport(CancellationToken token)
{
    ServiceRequest request =
        co_await authorizedRequest(QStringLiteral("api/native/v1/account/export"), QStringLiteral("GET"));
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    co_return co_await cappedDownload(m_session, m_auth, std::move(request),
                                      CappedRule{largeCap, QStringLiteral("application/json"), true, false, false},
                                      token);
}

QCoro::Task<NativeAttachmentSource> PalvineClient::attachmentSource(QString petID, QString kind, QString id,
                                                                    CancellationToken token)
{
    ServiceCall call = attachmentSourceCall(petID, kind, id);
    co_return co_await send<NativeAttachmentSource>(std::move(call), std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::attachmentMedia(QString petID, QString kind, QString id, CancellationToken token)
{
    const QString path = AttachmentRoute::path(petID, kind, id, true);
    const bool song = kind == QLatin1String("song");
    ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("GET"));
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const CappedRule rule = attachmentRule(song);
    co_return co_await cappedDownload(m_session, m_auth, std::move(request), rule, token);
}

QCoro::Task<QByteArray> PalvineClient::bundledAmbience(QString path, CancellationToken token)
{
    const QUrl base = m_configuration.baseURL();
    QUrl address;
    try {
        address = endpointURL(path.mid(1));
    } catch (const PalvineError&) {
        throw PalvineError::invalidResponse();
    }
    if (!BundledAmbience::allows(address, base))
        throw PalvineError::invalidResponse();
    // A named request: g++ 12 destroys a braced temporary inside co_await twice.
    ServiceRequest request{plainRequest(address), "GET", std::nullopt};
    co_return co_await mediaData(std::move(request), smallCap, QStringLiteral("audio/"), std::nullopt,
                                 std::move(token));
}

// Life media.

QCoro::Task<QByteArray> PalvineClient::lifePhotoSource(QString companionID, QString key, CancellationToken token)
{
    const QString path = nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/photo-source");
    const QByteArray body = photoSourceBody(key);
    ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("POST"), body);
    co_return co_await cappedDownload(m_session, m_auth, std::move(request),
                                      CappedRule{smallCap, QStringLiteral("image/"), false, false, false}, token);
}

QCoro::Task<QByteArray> PalvineClient::lifeMedia(QString companionID, QString name, CancellationToken token)
{
    const QString companion = checkedIdentifier(companionID);
    const QString path = nativeCompanionsPath + companion + QStringLiteral("/life/media/") + checkedIdentifier(name);
    ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("GET"));
    co_return co_await mediaData(std::move(request), smallCap, QStringLiteral("audio/"), std::nullopt,
                                 std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::lineMedia(QString companionID, QString key, qint64 index, QString category,
                                                 CancellationToken token)
{
    const QString path = nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/line-media");
    QMap<QString, QString> query;
    query.insert(QStringLiteral("category"), category);
    query.insert(QStringLiteral("locale"), NativeCopy::locale());
    query.insert(QStringLiteral("key"), key);
    query.insert(QStringLiteral("index"), QString::number(index));
    ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("GET"), std::nullopt, query);
    co_return co_await mediaData(std::move(request), smallCap, QStringLiteral("audio/"), std::nullopt,
                                 std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::audioData(QString path, CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> first = co_await auth->store().load();
    ensureAlive(self);
    const ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("GET"));
    ensureAlive(self);
    const QStringList audioPrefix{QString::fromLatin1("audio/")};
    QCoro::Task<AcceptedAnswer> opening =
        openAccepted(m_session, request.request, request.method, audioPrefix, audioAtPathCap, token);
    AcceptedAnswer answer = co_await std::move(opening);
    const HttpReply& head = answer.head;
    const bool readable = answer.readable;
    MediaDownload::Collected& collected = answer.collected;

    token.checkCancelled();
    if (!first)
        throw CancellationError();
    const std::optional<QString> second = co_await auth->store().load();
    if (!self || !second || *second != *first)
        throw CancellationError();
    if (head.status == 0)
        throw PalvineError::invalidResponse();
    if (head.status != 200)
        throw PalvineError::server(head.status, QString());
    if (!readable || collected.exceeded)
        throw PalvineError::invalidResponse();
    co_return std::move(collected.body);
}

// Skill media.

QCoro::Task<ServiceRequest> PalvineClient::skillMediaRequest(QString companionID, QString media)
{
    const QString companion = checkedIdentifier(companionID);
    const Resolved resolved = resolveReference(media, m_configuration.baseURL());
    const QUrl& address = resolved.address;
    if (hasUserInfo(address) || address.hasFragment())
        throw PalvineError::invalidResponse();
    if (!resolved.sameOrigin)
        throw PalvineError::invalidResponse();
    const QString path = nativeCompanionsPath + companion + QStringLiteral("/life/skill-media");
    if (address.path(QUrl::FullyDecoded) != u'/' + path)
        throw PalvineError::invalidResponse();

    const QMap<QString, QString> query = skillMediaQuery(resolved.written.query.value_or(QString()));
    ServiceRequest request = co_await authorizedRequest(path, QStringLiteral("GET"), std::nullopt, query);
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    co_return request;
}

QCoro::Task<QByteArray> PalvineClient::skillMediaData(QString companionID, QString media, CancellationToken token)
{
    ServiceRequest request = co_await skillMediaRequest(std::move(companionID), std::move(media));
    co_return co_await mediaData(std::move(request), largeCap, QStringLiteral("video/mp4"), std::nullopt,
                                 std::move(token));
}

QCoro::Task<NativeResolvedMedia> PalvineClient::skillMediaFile(QString companionID, QString media, bool image,
                                                               CancellationToken token)
{
    const QUrl base = m_configuration.baseURL();
    const QUrl address = resolveReference(media, base).address;
    if (NativeMediaResolver::route(address, base) == NativeMediaResolver::Route::account) {
        const NativeMediaResolver resolver = *m_media;
        co_return co_await resolver.resolve(address, token);
    }

    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const ServiceRequest request = co_await skillMediaRequest(companionID, media);
    const std::optional<QString> user = signedInID(*auth);
    if (!user)
        throw PalvineError::unauthenticated();
    ensureAlive(self);
    if (self->m_localAccount != user)
        co_await self->activateLocalAccount(*user);
    ensureAlive(self);

    const QUuid epoch = self->m_localEpoch;
    const std::shared_ptr<MediaCache> cache = self->m_savedMedia;
    const QUrl key = request.request.url();
    if (self->m_localAccount != user || !cache || key.isEmpty())
        throw CancellationError();

    std::optional<MediaCacheLease> lease = cache->lease(key);
    if (!lease) {
        const QString prefix = QString::fromLatin1(image ? "image/" : "video/mp4");
        co_await self->mediaData(request, largeCap, prefix, std::nullopt, token);
        lease = cache->lease(key);
        if (!lease)
            throw PalvineError::invalidResponse();
    }
    const bool current = self && self->m_localEpoch == epoch && signedInID(*auth) == user && !token.isCancelled();
    if (!current) {
        cache->endLease(lease->id);
        throw CancellationError();
    }
    const QUuid id = lease->id;
    const std::weak_ptr<MediaCache> weakCache = cache;
    co_return NativeResolvedMedia{lease->file, NativeResolvedMedia::finishing([weakCache, id] {
                                      if (const auto held = weakCache.lock())
                                          held->endLease(id);
                                  })};
}

QCoro::Task<std::shared_ptr<MediaCache>> PalvineClient::savedPosterCache(CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> user = signedInID(*auth);
    if (!user)
        throw PalvineError::unauthenticated();
    const std::optional<QString> stored = co_await auth->store().load();
    if (!stored)
        throw PalvineError::unauthenticated();
    ensureAlive(self);
    if (self->m_localAccount != user)
        co_await self->activateLocalAccount(*user);
    if (!self || self->m_localAccount != user || signedInID(*auth) != user || token.isCancelled() ||
        !self->m_savedPosters)
        throw CancellationError();
    co_return std::shared_ptr<MediaCache>(self->m_savedPosters);
}

} // namespace palvine
