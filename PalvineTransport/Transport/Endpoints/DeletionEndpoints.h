#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// Deleting a companion on the service, and forgetting what the client keeps locally about it. Got
// from `client.deletion()`; it holds the client weakly, so a call ends as cancelled once the client
// is gone.
class DeletionEndpoints {
public:
    explicit DeletionEndpoints(PalvineClient& client) : m_client(&client) {}

    // Deletes on the service (404 counts as deleted), then, when the same account is still signed in,
    // starts a new local epoch and forgets the companion's snapshots and wishes.
    QCoro::Task<void> deleteCompanion(QString id, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
