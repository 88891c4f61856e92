#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The companion's life area: one open-JSON operation for every route below
// "api/native/v1/companions/{id}/life/". Got from `client.life()`; it holds the client weakly, so a call
// ends as cancelled once the client is gone.
class LifeEndpoints {
public:
    explicit LifeEndpoints(PalvineClient& client) : m_client(&client) {}

    // Dropped as cancelled when the sign-in changed during the call; 204 answers null.
    QCoro::Task<JSONValue> request(QString companionID, QString path, QString method,
                                   std::optional<JSONValue> body = {}, QMap<QString, QString> query = {},
                                   CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
