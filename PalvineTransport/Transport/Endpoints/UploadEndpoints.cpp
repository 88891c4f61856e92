#include "PalvineTransport/Transport/Endpoints/UploadEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/Endpoints/DirectEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QUuid>

#include <functional>

namespace palvine {

UploadEndpoints PalvineClient::uploads()
{
    return UploadEndpoints(*this);
}

namespace {

constexpr qsizetype largestUploadBytes = 31'457'280;

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Letters, digits, "_", ":" and "-", at least one and at most `maximum` when given.
bool isIdentifier(const QString& text, std::optional<qsizetype> maximum = std::nullopt)
{
    if (text.isEmpty() || (maximum && text.size() > *maximum))
        return false;
    for (const QChar c : text) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_' && c != u':' && c != u'-')
            return false;
    }
    return true;
}

QString checkedIdentifier(const QString& text, std::optional<qsizetype> maximum = std::nullopt)
{
    if (!isIdentifier(text, maximum))
        throw PalvineError::invalidResponse();
    return text;
}

QString checkedShortIdentifier(const QString& text)
{
    return checkedIdentifier(text, 128);
}

bool isFieldName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && c != u'_')
            return false;
    }
    return true;
}

bool isAcceptedUploadType(const QString& mimeType)
{
    static const QStringList accepted{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                      QStringLiteral("audio/wav"), QStringLiteral("audio/mpeg"),
                                      QStringLiteral("audio/mp4")};
    return accepted.contains(mimeType);
}

// Empty, or one or two segments of letters, digits, "_" and "-", each after a "/".
bool isShortsSubpath(const QString& subpath)
{
    if (!subpath.startsWith(u'/'))
        return false;
    const QStringList segments = subpath.mid(1).split(u'/');
    if (segments.size() > 2)
        return false;
    for (const QString& segment : segments) {
        if (segment.isEmpty())
            return false;
        for (const QChar c : segment) {
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_' && c != u'-')
                return false;
        }
    }
    return true;
}

// Fixed form fields, built outside the coroutines: g++ 12 miscompiles string literals in braced lists there.
QMap<QString, QString> lifeImageFields()
{
    return {{QStringLiteral("purpose"), QStringLiteral("image")}};
}

QMap<QString, QString> ownerPhotoFields()
{
    return {{QStringLiteral("kind"), QStringLiteral("likeness")},
            {QStringLiteral("consent_version"), QStringLiteral("self-v1")},
            {QStringLiteral("self_confirmed"), QStringLiteral("true")}};
}

QMap<QString, QString> creationReferenceFields()
{
    return {{QStringLiteral("purpose"), QStringLiteral("scene")},
            {QStringLiteral("subject_id"), QStringLiteral("self")},
            {QStringLiteral("consent_version"), QStringLiteral("v1")},
            {QStringLiteral("affirmed"), QStringLiteral("true")}};
}

const QString companionsPath = QStringLiteral("api/companions/");
const QString nativeCompanionsPath = QStringLiteral("api/native/v1/companions/");

// A path is made inside the call, so that an unusable identifier fails the call rather than its caller.
using PathMaker = std::function<QString()>;

QCoro::Task<JSONValue> sendMultipart(QPointer<PalvineClient> client, QString path, QByteArray data, QString fileName,
                                     QString mimeType, QMap<QString, QString> fields, CancellationToken token)
{
    if (data.size() > largestUploadBytes)
        throw PalvineError::oversizedStream();
    if (fileName.contains(u'\r') || fileName.contains(u'\n') || fileName.contains(u'"'))
        throw PalvineError::oversizedStream();

    const QByteArray boundary =
        QByteArrayLiteral("Palvine-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    QByteArray body;
    // QMap keeps its names in ascending order; the accepted names are ASCII, where that order is the
    // order of their scalars.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!isFieldName(it.key()))
            throw PalvineError::invalidResponse();
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"\r\n\r\n" +
                it.value().toUtf8() + "\r\n";
    }
    if (!isAcceptedUploadType(mimeType))
        throw PalvineError::invalidResponse();
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName.toUtf8() +
            "\"\r\nContent-Type: " + mimeType.toUtf8() + "\r\n\r\n";
    body += data;
    body += "\r\n--" + boundary + "--\r\n";
    data.clear();

    ensureAlive(client);
    const auto auth = client->authSession();
    ServiceRequest built = co_await client->authorizedRequest(path, QStringLiteral("POST"), body, {});
    ensureAlive(client);
    built.request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    const QByteArray authorization = built.authorization();

    // The answer is bounded like every other answer read into memory.
    const HttpReply reply =
        co_await client->session().data(built.request, built.method, body, PalvineClient::maximumAnswerBytes, token);
    token.checkCancelled();
    ensureAlive(client);
    const std::optional<QString> stored = co_await auth->store().load();
    if (!client || !BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
    ServiceAnswer::accept(reply);
    co_return JSONValue::decode(reply.body);
}

QCoro::Task<JSONValue> uploadTo(QPointer<PalvineClient> client, PathMaker path, QByteArray data, QString fileName,
                                QString mimeType, QMap<QString, QString> fields, CancellationToken token)
{
    const QString resolved = path();
    co_return co_await sendMultipart(client, resolved, std::move(data), std::move(fileName), std::move(mimeType),
                                     std::move(fields), std::move(token));
}

QCoro::Task<JSONValue> exchangeJSON(QPointer<PalvineClient> client, PathMaker path, QString method,
                                    std::optional<JSONValue> body, QMap<QString, QString> query,
                                    CancellationToken token)
{
    const QString resolved = path();
    ensureAlive(client);
    co_return co_await client->requestJSON(resolved, std::move(method), std::move(body), std::move(query),
                                           std::move(token));
}

QCoro::Task<void> deleteAt(QPointer<PalvineClient> client, PathMaker path, CancellationToken token)
{
    const QString resolved = path();
    ensureAlive(client);
    co_await client->direct().deleteResource(resolved, std::move(token));
}

QString creationPath(const QString& companionID, const QString& creationID)
{
    const QString companion = checkedShortIdentifier(companionID);
    return companionsPath + companion + QStringLiteral("/creations/") + checkedShortIdentifier(creationID);
}

} // namespace

QCoro::Task<JSONValue> UploadEndpoints::multipart(QString path, QByteArray data, QString fileName, QString mimeType,
                                                  QMap<QString, QString> fields, CancellationToken token) const
{
    return sendMultipart(m_client, std::move(path), std::move(data), std::move(fileName), std::move(mimeType),
                         std::move(fields), std::move(token));
}

// Pictures.

QCoro::Task<JSONValue> UploadEndpoints::uploadWardrobeReference(QString companionID, QByteArray picture,
                                                                CancellationToken token) const
{
    PathMaker path = [companionID] {
        return nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/wardrobe-reference");
    };
    return uploadTo(m_client, std::move(path), std::move(picture), QStringLiteral("outfit.jpg"),
                    QStringLiteral("image/jpeg"), {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::uploadLifePhoto(QString companionID, QByteArray picture,
                                                        CancellationToken token) const
{
    PathMaker path = [companionID] {
        return nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/upload");
    };
    return uploadTo(m_client, std::move(path), std::move(picture), QStringLiteral("photo.jpg"),
                    QStringLiteral("image/jpeg"), {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::uploadLifeImage(QString companionID, QByteArray picture,
                                                        CancellationToken token) const
{
    PathMaker path = [companionID] {
        return nativeCompanionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/life/upload");
    };
    return uploadTo(m_client, std::move(path), std::move(picture), QStringLiteral("photo.png"),
                    QStringLiteral("image/png"), lifeImageFields(), std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::uploadAvatar(QByteArray picture, CancellationToken token) const
{
    return sendMultipart(m_client, QStringLiteral("api/native/v1/account/upload"), std::move(picture),
                         QStringLiteral("avatar.jpg"), QStringLiteral("image/jpeg"), {}, std::move(token));
}

// Owner photos.

QCoro::Task<JSONValue> UploadEndpoints::ownerPhotos(CancellationToken token) const
{
    PathMaker path = [] { return QStringLiteral("api/owner-photos"); };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("GET"), std::nullopt, {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::uploadOwnerPhoto(QByteArray png, CancellationToken token) const
{
    return sendMultipart(m_client, QStringLiteral("api/owner-photos"), std::move(png), QStringLiteral("reference.png"),
                         QStringLiteral("image/png"), ownerPhotoFields(), std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::retryOwnerPhoto(QString photoID, CancellationToken token) const
{
    PathMaker path = [photoID] { return QStringLiteral("api/owner-photos/") + checkedShortIdentifier(photoID); };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("POST"), std::nullopt, {}, std::move(token));
}

QCoro::Task<void> UploadEndpoints::deleteOwnerPhoto(QString photoID, CancellationToken token) const
{
    PathMaker path = [photoID] { return QStringLiteral("api/owner-photos/") + checkedShortIdentifier(photoID); };
    return deleteAt(m_client, std::move(path), std::move(token));
}

// Creations, creation references and short films.

QCoro::Task<JSONValue> UploadEndpoints::creations(QString companionID, CancellationToken token) const
{
    PathMaker path = [companionID] {
        return companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creations");
    };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("GET"), std::nullopt, {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::createCreation(QString companionID, JSONValue body,
                                                       CancellationToken token) const
{
    PathMaker path = [companionID] {
        return companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creations");
    };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("POST"), std::move(body), {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::creation(QString companionID, QString creationID, CancellationToken token) const
{
    PathMaker path = [companionID, creationID] { return creationPath(companionID, creationID); };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("GET"), std::nullopt, {}, std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::keepCreation(QString companionID, QString creationID,
                                                     CancellationToken token) const
{
    PathMaker path = [companionID, creationID] {
        return creationPath(companionID, creationID) + QStringLiteral("/keep");
    };
    return exchangeJSON(m_client, std::move(path), QStringLiteral("POST"), std::nullopt, {}, std::move(token));
}

QCoro::Task<void> UploadEndpoints::deleteCreation(QString companionID, QString creationID,
                                                  CancellationToken token) const
{
    PathMaker path = [companionID, creationID] { return creationPath(companionID, creationID); };
    return deleteAt(m_client, std::move(path), std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::uploadCreationReference(QString companionID, QByteArray image,
                                                                CancellationToken token) const
{
    PathMaker path = [companionID] {
        return companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creation-refs");
    };
    return uploadTo(m_client, std::move(path), std::move(image), QStringLiteral("reference.png"),
                    QStringLiteral("image/png"), creationReferenceFields(), std::move(token));
}

QCoro::Task<void> UploadEndpoints::deleteCreationReference(QString companionID, QString referenceID,
                                                           CancellationToken token) const
{
    PathMaker path = [companionID, referenceID] {
        const QString companion = checkedShortIdentifier(companionID);
        return companionsPath + companion + QStringLiteral("/creation-refs/") + checkedShortIdentifier(referenceID);
    };
    return deleteAt(m_client, std::move(path), std::move(token));
}

QCoro::Task<JSONValue> UploadEndpoints::shortsRequest(QString companionID, QString subpath, QString method,
                                                      std::optional<JSONValue> body, QMap<QString, QString> query,
                                                      CancellationToken token) const
{
    PathMaker path = [companionID, subpath] {
        const QString companion = checkedShortIdentifier(companionID);
        if (!subpath.isEmpty() && !isShortsSubpath(subpath))
            throw PalvineError::invalidResponse();
        return companionsPath + companion + QStringLiteral("/shorts") + subpath;
    };
    return exchangeJSON(m_client, std::move(path), std::move(method), std::move(body), std::move(query),
                        std::move(token));
}

} // namespace palvine
