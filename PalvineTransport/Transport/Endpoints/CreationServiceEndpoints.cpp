#include "PalvineTransport/Transport/Endpoints/CreationServiceEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/Endpoints/UploadEndpoints.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QUrlQuery>

namespace palvine {

CreationServiceEndpoints PalvineClient::creationService()
{
    return CreationServiceEndpoints(*this);
}

namespace {

const QString creationPrefix = QStringLiteral("api/native/v1/creation/service/");
constexpr qint64 creationMediaCap = 16'777'216;

QCoro::Task<JSONValue> exchange(QPointer<PalvineClient> client, QString subPath, QString method,
                                std::optional<JSONValue> body, QMap<QString, QString> query, CancellationToken token)
{
    ensureAlive(client);
    // The sub-path is the caller's; the request builder still refuses ".." and "://".
    co_return co_await client->requestJSON(creationPrefix + subPath, std::move(method), std::move(body),
                                           std::move(query), std::move(token));
}

QCoro::Task<JSONValue> uploadFile(QPointer<PalvineClient> client, QString subPath, QByteArray file, QString fileName,
                                  QString mimeType, QMap<QString, QString> fields, CancellationToken token)
{
    ensureAlive(client);
    co_return co_await client->uploads().multipart(creationPrefix + subPath, std::move(file), std::move(fileName),
                                                   std::move(mimeType), std::move(fields), std::move(token));
}

QCoro::Task<QByteArray> fetchMedia(QPointer<PalvineClient> client, QString kind, JSONValue body,
                                   CancellationToken token)
{
    QString mediaTypePrefix;
    if (kind == QLatin1String("image"))
        mediaTypePrefix = QStringLiteral("image/");
    else if (kind == QLatin1String("voice"))
        mediaTypePrefix = QStringLiteral("audio/");
    else
        throw PalvineError::invalidResponse();

    ensureAlive(client);
    const QByteArray encoded = body.data(); // keys exactly as the caller wrote them
    ServiceRequest built = co_await client->authorizedRequest(creationPrefix + QStringLiteral("media/") + kind,
                                                              QStringLiteral("POST"), encoded, {});
    ensureAlive(client);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    // A stored voice is the same sample every time: it may come from the saved-media cache.
    const JSONValue assetID = body["asset_id"];
    if (kind == QLatin1String("voice") && assetID.kind() == JSONValue::Kind::string && !assetID.string().isEmpty()) {
        QUrl cacheKey = built.request.url();
        QUrlQuery only;
        only.addQueryItem(QStringLiteral("asset_id"), assetID.string());
        cacheKey.setQuery(only);
        co_return co_await client->mediaData(std::move(built), creationMediaCap, mediaTypePrefix, cacheKey,
                                             std::move(token));
    }

    const auto auth = client->authSession();
    const QByteArray authorization = built.authorization();
    NetworkSession::Opened opened = co_await client->session().open(built.request, built.method, encoded, token);
    ensureAlive(client);
    const HttpReply& head = opened.head;
    if (head.status != 200 || MediaDownload::announcedLength(head) > creationMediaCap ||
        !MediaDownload::hasMediaTypePrefix(head, mediaTypePrefix))
        throw PalvineError::invalidResponse();
    QByteArray bytes = co_await MediaDownload::readBody(std::move(opened), creationMediaCap, token);
    token.checkCancelled();
    const std::optional<QString> stored = co_await auth->store().load();
    if (!client || !BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
    co_return bytes;
}

} // namespace

QCoro::Task<JSONValue> CreationServiceEndpoints::request(QString subPath, QString method, std::optional<JSONValue> body,
                                                         QMap<QString, QString> query, CancellationToken token) const
{
    return exchange(m_client, std::move(subPath), std::move(method), std::move(body), std::move(query),
                    std::move(token));
}

QCoro::Task<JSONValue> CreationServiceEndpoints::upload(QString subPath, QByteArray file, QString fileName,
                                                        QString mimeType, QMap<QString, QString> fields,
                                                        CancellationToken token) const
{
    return uploadFile(m_client, std::move(subPath), std::move(file), std::move(fileName), std::move(mimeType),
                      std::move(fields), std::move(token));
}

QCoro::Task<QByteArray> CreationServiceEndpoints::media(QString kind, JSONValue body, CancellationToken token) const
{
    return fetchMedia(m_client, std::move(kind), std::move(body), std::move(token));
}

} // namespace palvine
