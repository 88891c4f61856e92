#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// A companion's day under "api/native/v1/companions/{id}/life/": the today page and the bond progress,
// both asked with "tzOffsetMinutes" (minutes west of UTC) and "locale". Holds the client weakly.
class TodayEndpoints {
public:
    explicit TodayEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<JSONValue> today(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                 CancellationToken token = {}) const;
    QCoro::Task<JSONValue> progress(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                    CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
