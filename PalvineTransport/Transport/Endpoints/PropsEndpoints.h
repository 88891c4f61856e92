#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// A companion's props record and its gift events under "api/native/v1/companions/{id}/life/". Holds the
// client weakly, so a call ends as cancelled once the client is gone.
class PropsEndpoints {
public:
    explicit PropsEndpoints(PalvineClient& client) : m_client(&client) {}

    // GET "props" with "tzOffsetMinutes" (minutes west of UTC) and "locale".
    QCoro::Task<JSONValue> props(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                 CancellationToken token = {}) const;
    // POST "events" with the event as the body and "locale"; the answer is not read.
    QCoro::Task<void> postEvent(QString companionID, JSONValue event, QString locale,
                                CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
