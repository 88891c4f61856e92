// File uploads of the client and the endpoints built on them: pictures, owner photos, creations and
// their references, and the short-film calls.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QUuid>

namespace palvine {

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

} // namespace

QCoro::Task<JSONValue> PalvineClient::upload(QString path, QByteArray data, QString fileName, QString mimeType,
                                             QMap<QString, QString> fields, CancellationToken token)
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

    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    ServiceRequest built = co_await authorizedRequest(path, QStringLiteral("POST"), body, {});
    ensureAlive(self);
    built.request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    const QByteArray authorization = built.authorization();

    // The answer is bounded like every other answer read into memory.
    const HttpReply reply = co_await m_session->data(built.request, built.method, body, maximumAnswerBytes, token);
    token.checkCancelled();
    ensureAlive(self);
    const std::optional<QString> stored = co_await auth->store().load();
    if (!self || !BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
    ServiceAnswer::accept(reply);
    co_return JSONValue::decode(reply.body);
}

// Pictures.

QCoro::Task<JSONValue> PalvineClient::uploadWardrobeReference(QString companionID, QByteArray picture,
                                                              CancellationToken token)
{
    const QString path =
        nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/wardrobe-reference");
    co_return co_await upload(path, std::move(picture), QStringLiteral("outfit.jpg"), QStringLiteral("image/jpeg"), {},
                              std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::uploadLifePhoto(QString companionID, QByteArray picture, CancellationToken token)
{
    const QString path = nativeCompanionsPath + checkedIdentifier(companionID) + QStringLiteral("/life/upload");
    co_return co_await upload(path, std::move(picture), QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg"), {},
                              std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::uploadLifeImage(QString companionID, QByteArray picture, CancellationToken token)
{
    const QString path = nativeCompanionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/life/upload");
    co_return co_await upload(path, std::move(picture), QStringLiteral("photo.png"), QStringLiteral("image/png"),
                              lifeImageFields(), std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::uploadAvatar(QByteArray picture, CancellationToken token)
{
    co_return co_await upload(QStringLiteral("api/native/v1/account/upload"), std::move(picture),
                              QStringLiteral("avatar.jpg"), QStringLiteral("image/jpeg"), {}, std::move(token));
}

// Owner photos.

QCoro::Task<JSONValue> PalvineClient::ownerPhotos(CancellationToken token)
{
    co_return co_await requestJSON(QStringLiteral("api/owner-photos"), QStringLiteral("GET"), {}, {}, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::uploadOwnerPhoto(QByteArray png, CancellationToken token)
{
    co_return co_await upload(QStringLiteral("api/owner-photos"), std::move(png), QStringLiteral("reference.png"),
                              QStringLiteral("image/png"), ownerPhotoFields(), std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::retryOwnerPhoto(QString photoID, CancellationToken token)
{
    const QString path = QStringLiteral("api/owner-photos/") + checkedShortIdentifier(photoID);
    co_return co_await requestJSON(path, QStringLiteral("POST"), {}, {}, std::move(token));
}

QCoro::Task<void> PalvineClient::deleteOwnerPhoto(QString photoID, CancellationToken token)
{
    const QString path = QStringLiteral("api/owner-photos/") + checkedShortIdentifier(photoID);
    co_await deleteResource(path, std::move(token));
}

// Creations, creation references and short films.

QCoro::Task<JSONValue> PalvineClient::creations(QString companionID, CancellationToken token)
{
    const QString path = companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creations");
    co_return co_await requestJSON(path, QStringLiteral("GET"), {}, {}, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::createCreation(QString companionID, JSONValue body, CancellationToken token)
{
    const QString path = companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creations");
    co_return co_await requestJSON(path, QStringLiteral("POST"), std::move(body), {}, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::creation(QString companionID, QString creationID, CancellationToken token)
{
    const QString companion = checkedShortIdentifier(companionID);
    const QString path =
        companionsPath + companion + QStringLiteral("/creations/") + checkedShortIdentifier(creationID);
    co_return co_await requestJSON(path, QStringLiteral("GET"), {}, {}, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::keepCreation(QString companionID, QString creationID, CancellationToken token)
{
    const QString companion = checkedShortIdentifier(companionID);
    const QString path = companionsPath + companion + QStringLiteral("/creations/") +
                         checkedShortIdentifier(creationID) + QStringLiteral("/keep");
    co_return co_await requestJSON(path, QStringLiteral("POST"), {}, {}, std::move(token));
}

QCoro::Task<void> PalvineClient::deleteCreation(QString companionID, QString creationID, CancellationToken token)
{
    const QString companion = checkedShortIdentifier(companionID);
    const QString path =
        companionsPath + companion + QStringLiteral("/creations/") + checkedShortIdentifier(creationID);
    co_await deleteResource(path, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::uploadCreationReference(QString companionID, QByteArray image,
                                                              CancellationToken token)
{
    const QString path = companionsPath + checkedShortIdentifier(companionID) + QStringLiteral("/creation-refs");
    co_return co_await upload(path, std::move(image), QStringLiteral("reference.png"), QStringLiteral("image/png"),
                              creationReferenceFields(), std::move(token));
}

QCoro::Task<void> PalvineClient::deleteCreationReference(QString companionID, QString referenceID,
                                                         CancellationToken token)
{
    const QString companion = checkedShortIdentifier(companionID);
    const QString path =
        companionsPath + companion + QStringLiteral("/creation-refs/") + checkedShortIdentifier(referenceID);
    co_await deleteResource(path, std::move(token));
}

QCoro::Task<JSONValue> PalvineClient::shortsRequest(QString companionID, QString subpath, QString method,
                                                    std::optional<JSONValue> body, QMap<QString, QString> query,
                                                    CancellationToken token)
{
    const QString companion = checkedShortIdentifier(companionID);
    if (!subpath.isEmpty() && !isShortsSubpath(subpath))
        throw PalvineError::invalidResponse();
    const QString path = companionsPath + companion + QStringLiteral("/shorts") + subpath;
    co_return co_await requestJSON(path, std::move(method), std::move(body), std::move(query), std::move(token));
}

} // namespace palvine
