// The creation service: open JSON calls and uploads under its prefix, and the images and voice samples
// it answers as raw bytes.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QUrlQuery>

namespace palvine {

namespace {

const QString creationPrefix = QStringLiteral("api/native/v1/creation/service/");
constexpr qint64 creationMediaCap = 16'777'216;

} // namespace

QCoro::Task<JSONValue> PalvineClient::creationService(QString subPath, QString method, std::optional<JSONValue> body,
                                                      QMap<QString, QString> query, CancellationToken token)
{
    // The sub-path is the caller's; the request builder still refuses ".." and "://".
    co_return co_await requestJSON(creationPrefix + subPath, std::move(method), std::move(body), std::move(query),
                                   std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::creationServiceUpload(QString subPath, QByteArray file, QString fileName,
                                                            QString mimeType, QMap<QString, QString> fields,
                                                            CancellationToken token)
{
    co_return co_await upload(creationPrefix + subPath, std::move(file), std::move(fileName), std::move(mimeType),
                              std::move(fields), std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::creationMedia(QString kind, JSONValue body, CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    QString mediaTypePrefix;
    if (kind == QLatin1String("image"))
        mediaTypePrefix = QStringLiteral("image/");
    else if (kind == QLatin1String("voice"))
        mediaTypePrefix = QStringLiteral("audio/");
    else
        throw PalvineError::invalidResponse();

    const QByteArray encoded = body.data(); // keys exactly as the caller wrote them
    ServiceRequest built = co_await authorizedRequest(creationPrefix + QStringLiteral("media/") + kind,
                                                      QStringLiteral("POST"), encoded, {});
    ensureAlive(self);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    // A stored voice is the same sample every time: it may come from the saved-media cache.
    const JSONValue assetID = body["asset_id"];
    if (kind == QLatin1String("voice") && assetID.kind() == JSONValue::Kind::string && !assetID.string().isEmpty()) {
        QUrl cacheKey = built.request.url();
        QUrlQuery only;
        only.addQueryItem(QStringLiteral("asset_id"), assetID.string());
        cacheKey.setQuery(only);
        co_return co_await mediaData(std::move(built), creationMediaCap, mediaTypePrefix, cacheKey, std::move(token));
    }

    const auto auth = m_auth;
    const QByteArray authorization = built.authorization();
    NetworkSession::Opened opened = co_await m_session->open(built.request, built.method, encoded, token);
    ensureAlive(self);
    const HttpReply& head = opened.head;
    if (head.status != 200 || MediaDownload::announcedLength(head) > creationMediaCap ||
        !MediaDownload::hasMediaTypePrefix(head, mediaTypePrefix))
        throw PalvineError::invalidResponse();
    QByteArray bytes = co_await MediaDownload::readBody(std::move(opened), creationMediaCap, token);
    token.checkCancelled();
    const std::optional<QString> stored = co_await auth->store().load();
    if (!self || !BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
    co_return bytes;
}

} // namespace palvine
