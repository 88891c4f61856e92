#pragma once

#include "PalvineModels/Meeting/NativeGreeting.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// Greetings under "api/companions/{id}/greeting": the line the service prepared for a companion, and
// its post back. Got from `client.greeting()`; it holds the client weakly, so a call ends as cancelled
// once the client is gone.
class GreetingEndpoints {
public:
    explicit GreetingEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<NativeGreeting> fetch(QString companionID, CancellationToken token = {}) const;
    // A line made here without a receipt is answered locally.
    QCoro::Task<NativeGreeting> post(QString companionID, NativeGreeting greeting, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
