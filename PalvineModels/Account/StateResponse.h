#pragma once

#include "PalvineModels/Account/PersistedState.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The service's answer to a write of a companion's state.
struct StateResponse {
    PersistedState state;
    JSONValue settings;
    QString sceneId;
    qint64 stateRevision = 0;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(StateResponse);

} // namespace palvine
