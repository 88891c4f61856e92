#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;
class NativeEventOutbox;

// Activity events (finished games, focus sessions, timers, breathing, workouts) go through the outbox
// on disk (the shared one when none is given) and stay there until the service accepted them. Got from
// `client.activity()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class ActivityEndpoints {
public:
    explicit ActivityEndpoints(PalvineClient& client) : m_client(&client) {}

    // Queues the event, uploads the companion's queue and reports the wish signal it fulfils.
    QCoro::Task<void> post(JSONValue event, QString companionID, NativeEventOutbox* outbox = nullptr,
                           CancellationToken token = {}) const;
    // Uploads the companion's queued events one at a time in name order, deleting each once accepted;
    // ends as cancelled when the token or the signed-in user changes meanwhile.
    QCoro::Task<void> flush(QString companionID, NativeEventOutbox* outbox = nullptr,
                            CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
