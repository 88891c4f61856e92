#include "PalvineModels/Workout/WorkoutCatalog.h"

namespace palvine {

const auto& WorkoutMove::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("kind", &WorkoutMove::kind), field("label", &WorkoutMove::label));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutMove);

const auto& WorkoutPlace::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("id", &WorkoutPlace::id), field("scene", &WorkoutPlace::scene),
                                               field("loops", &WorkoutPlace::loops));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutPlace);

const auto& WorkoutStation::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("to", &WorkoutStation::to), field("from", &WorkoutStation::from),
                                               field("rest", &WorkoutStation::rest));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutStation);

const auto& WorkoutCatalog::codingFields()
{
    using coding::field;
    using C = WorkoutCatalog;
    static const auto fields =
        std::make_tuple(field("family", &C::family), field("trainerIsQuenlia", &C::trainerIsQuenlia),
                        field("gym", &C::gym), field("moves", &C::moves), field("places", &C::places),
                        field("stations", &C::stations), field("disabled", &C::disabled));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutCatalog);

const auto& WorkoutCatalogRequest::codingFields()
{
    using coding::field;
    using R = WorkoutCatalogRequest;
    static const auto fields = std::make_tuple(field("kit", &R::kit), field("pack", &R::pack),
                                               field("template", &R::template_), field("exercises", &R::exercises));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutCatalogRequest);

} // namespace palvine
