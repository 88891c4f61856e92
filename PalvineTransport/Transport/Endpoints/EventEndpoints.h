#pragma once

#include "PalvineModels/Events/NativeEvent.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// A companion's events inbox under "api/native/v1/companions/{id}/events": the summary, one event in
// detail, and marking an event read. Got from `client.events()`; it holds the client weakly, so a call
// ends as cancelled once the client is gone.
class EventEndpoints {
public:
    explicit EventEndpoints(PalvineClient& client) : m_client(&client) {}

    // With `history`, ended events are included.
    QCoro::Task<NativeEventSummary> summary(QString companionID, bool history, CancellationToken token = {}) const;
    QCoro::Task<NativeEventDetail> detail(QString companionID, QString eventID, bool history,
                                          CancellationToken token = {}) const;
    QCoro::Task<void> markRead(QString companionID, QString eventID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
