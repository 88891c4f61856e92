#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// Requests that judge their replies by rules of their own rather than through the typed send:
// same-origin raw bytes, share revocation and resource deletion. Got from `client.direct()`; it holds
// the client weakly, so a call ends as cancelled once the client is gone.
class DirectEndpoints {
public:
    explicit DirectEndpoints(PalvineClient& client) : m_client(&client) {}

    // The bytes at an address of the service's own origin, with the bearer token as the only header.
    QCoro::Task<QByteArray> authorizedData(QUrl url, CancellationToken token = {}) const;
    // Deletions: a share succeeds on 204 alone, a resource on any 2xx status. A reply that arrives
    // after a sign-out or a change of account ends as cancelled.
    QCoro::Task<void> revokeShare(QString id, CancellationToken token = {}) const;
    QCoro::Task<void> deleteResource(QString path, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
