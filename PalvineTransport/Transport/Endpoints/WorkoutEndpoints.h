#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

namespace palvine {

class PalvineClient;

// The companion's coaching reply during a camera workout, read as one JSON object per line. Got from
// `client.workout()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class WorkoutEndpoints {
public:
    explicit WorkoutEndpoints(PalvineClient& client) : m_client(&client) {}

    // Each object of the workout reply reaches the handler, in order, before the next line is read.
    using Handler = std::function<QCoro::Task<void>(JSONValue)>;
    QCoro::Task<void> streamReply(QString companionID, JSONValue body, Handler handler,
                                  CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
