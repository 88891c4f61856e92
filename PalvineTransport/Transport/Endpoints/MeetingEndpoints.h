#pragma once

#include "PalvineModels/Meeting/NativeMeetingDay.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The meeting day of a companion under "api/native/v1/companions/{id}/meeting": the day's surprises and
// what the user did with them. Got from `client.meeting()`; it holds the client weakly, so a call ends
// as cancelled once the client is gone.
class MeetingEndpoints {
public:
    explicit MeetingEndpoints(PalvineClient& client) : m_client(&client) {}

    // The day's meeting state; the raw answer is kept as the account's snapshot under the meeting key
    // of `client.cached()`.
    QCoro::Task<NativeMeetingDay> day(QString companionID, QString scene, QSet<QString> loaded,
                                      CancellationToken token = {}) const;
    // Reports "discover" or "open"; answers whether it was the first of its kind.
    QCoro::Task<std::optional<bool>> postAction(QString companionID, QString operation, std::optional<QString> kind,
                                                std::optional<QString> scene, std::optional<QString> surpriseID,
                                                CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
