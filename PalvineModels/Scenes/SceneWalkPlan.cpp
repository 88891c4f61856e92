#include "PalvineModels/Scenes/SceneWalkPlan.h"

namespace palvine {

const auto& SceneWalkPlan::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("walk", &SceneWalkPlan::walk), field("dissolveMs", &SceneWalkPlan::dissolveMs));
    return fields;
}

PALVINE_CODING_DEFINE(SceneWalkPlan);

const auto& SceneWalkPlanRequest::codingFields()
{
    using coding::field;
    using R = SceneWalkPlanRequest;
    static const auto fields = std::make_tuple(field("target", &R::target), field("exitReady", &R::exitReady),
                                               field("fromEmpty", &R::fromEmpty), field("toEmpty", &R::toEmpty));
    return fields;
}

PALVINE_CODING_DEFINE(SceneWalkPlanRequest);

} // namespace palvine
