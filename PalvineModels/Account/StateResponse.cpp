#include "PalvineModels/Account/StateResponse.h"

namespace palvine {

const auto& StateResponse::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("state", &StateResponse::state), field("settings", &StateResponse::settings),
        field("sceneId", &StateResponse::sceneId), field("stateRevision", &StateResponse::stateRevision));
    return fields;
}

PALVINE_CODING_DEFINE(StateResponse);

} // namespace palvine
