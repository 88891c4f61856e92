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

// The creation service: open JSON under its prefix (the sub-path is appended as given), uploads, and
// its media ("image" or "voice") as raw bytes. Got from `client.creationService()`; it holds the client
// weakly, so a call ends as cancelled once the client is gone.
class CreationServiceEndpoints {
public:
    explicit CreationServiceEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<JSONValue> request(QString subPath, QString method, std::optional<JSONValue> body = {},
                                   QMap<QString, QString> query = {}, CancellationToken token = {}) const;
    QCoro::Task<JSONValue> upload(QString subPath, QByteArray file, QString fileName, QString mimeType,
                                  QMap<QString, QString> fields = {}, CancellationToken token = {}) const;
    QCoro::Task<QByteArray> media(QString kind, JSONValue body, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
