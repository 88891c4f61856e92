#include "PalvineModels/Workout/WorkoutWalkBeat.h"

namespace palvine {

const auto& WorkoutWalkBeat::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("beat", &WorkoutWalkBeat::beat), field("nextSpot", &WorkoutWalkBeat::nextSpot),
                        field("move", &WorkoutWalkBeat::move));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutWalkBeat);

const auto& WorkoutWalkBeatRequest::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("elapsedMs", &WorkoutWalkBeatRequest::elapsedMs),
                                               field("loops", &WorkoutWalkBeatRequest::loops));
    return fields;
}

PALVINE_CODING_DEFINE(WorkoutWalkBeatRequest);

} // namespace palvine
