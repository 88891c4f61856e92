#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// Asks the service to film the walk of a place. Identifiers that are no service identifier are
// refused with PalvineError::invalidResponse before anything is sent.
QCoro::Task<void> requestPlaceWalk(PalvineClient* client, QString petID, QString sceneID, CancellationToken token = {});
// The same request as the rooms page sends it.
QCoro::Task<void> retryPlaceWalk(PalvineClient* client, QString companionID, QString sceneID,
                                 CancellationToken token = {});
// Repairs a failed place: "restart" starts its making again (409, already restarted, counts as done);
// any other word retries it.
QCoro::Task<void> repairPlace(PalvineClient* client, QString petID, QString fix, CancellationToken token = {});

} // namespace palvine
