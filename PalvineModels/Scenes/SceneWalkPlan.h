#pragma once

#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QByteArray>

namespace palvine {

// How a change into another scene is played: whether the companion walks in, and how long the
// dissolve between the scenes lasts. The engine writes the keys as named here, never in snake case.
struct SceneWalkPlan {
    bool walk = false;
    qint64 dissolveMs = 0;

    // The engine's answer; throws DecodingError when it is not JSON or lacks either key.
    static SceneWalkPlan fromAnswer(const QByteArray& answer)
    {
        return coding::decode<SceneWalkPlan>(answer, coding::propertyNames);
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(SceneWalkPlan);

// The question put to the engine's scene-walk planning.
struct SceneWalkPlanRequest {
    // The engine script's function that answers it.
    static constexpr const char* scriptFunction = "sceneWalkPlan";

    ClientScene target;
    bool exitReady = false;
    bool fromEmpty = false;
    bool toEmpty = false;

    // The call's one argument: every key, the nested scene's too, in snake case.
    QByteArray argument() const { return coding::encodeToBytes(*this, coding::wire); }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(SceneWalkPlanRequest);

} // namespace palvine
