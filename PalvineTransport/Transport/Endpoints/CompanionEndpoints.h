#pragma once

#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "Platform/Async/CancellationToken.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// The user's companions: the list under "api/companions" and each companion's detail. Got from
// `client.companions()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class CompanionEndpoints {
public:
    explicit CompanionEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<QList<CompanionSummary>> list(CancellationToken token = {}) const;
    QCoro::Task<CompanionCollection> collection(CancellationToken token = {}) const;
    QCoro::Task<CompanionDetail> detail(QString id, CancellationToken token = {}) const;
    // Records that the companion's welcome was seen, unless its settings already say so.
    QCoro::Task<void> markWelcomeSeen(QString companionID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
