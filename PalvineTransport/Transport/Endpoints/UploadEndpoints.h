#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// File uploads and the endpoints built on them: pictures, owner photos, creations and their
// references, and the short-film calls. Got from `client.uploads()`; it holds the client weakly, so a
// call ends as cancelled once the client is gone.
class UploadEndpoints {
public:
    explicit UploadEndpoints(PalvineClient& client) : m_client(&client) {}

    // Posts one file with text fields as multipart form data and answers the service's JSON.
    QCoro::Task<JSONValue> multipart(QString path, QByteArray data, QString fileName, QString mimeType,
                                     QMap<QString, QString> fields, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadWardrobeReference(QString companionID, QByteArray picture,
                                                   CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadLifePhoto(QString companionID, QByteArray picture, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadLifeImage(QString companionID, QByteArray picture, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadAvatar(QByteArray picture, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> ownerPhotos(CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadOwnerPhoto(QByteArray png, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> retryOwnerPhoto(QString photoID, CancellationToken token = {}) const;
    QCoro::Task<void> deleteOwnerPhoto(QString photoID, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> creations(QString companionID, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> createCreation(QString companionID, JSONValue body, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> creation(QString companionID, QString creationID, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> keepCreation(QString companionID, QString creationID, CancellationToken token = {}) const;
    QCoro::Task<void> deleteCreation(QString companionID, QString creationID, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> uploadCreationReference(QString companionID, QByteArray image,
                                                   CancellationToken token = {}) const;
    QCoro::Task<void> deleteCreationReference(QString companionID, QString referenceID,
                                              CancellationToken token = {}) const;
    // The short-film endpoints under api/companions/{id}/shorts; `subpath` is empty or one or two segments.
    QCoro::Task<JSONValue> shortsRequest(QString companionID, QString subpath, QString method,
                                         std::optional<JSONValue> body = {}, QMap<QString, QString> query = {},
                                         CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
