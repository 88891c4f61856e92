#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace palvine {

// The engine's answer for one moment of a walking workout: the beat, the move to play, and whether
// to move on to the next spot.
struct WorkoutWalkBeat {
    qint64 beat = 0;
    bool nextSpot = false;
    QString move;

    // Keys in snake case or as named here; throws DecodingError.
    static WorkoutWalkBeat fromAnswer(const QByteArray& answer)
    {
        return coding::decode<WorkoutWalkBeat>(answer, coding::wire);
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutWalkBeat);

// The question put to the engine's walk beat.
struct WorkoutWalkBeatRequest {
    // The engine script's function that answers it.
    static constexpr const char* scriptFunction = "workoutWalkBeat";

    double elapsedMs = 0;
    QStringList loops;

    static WorkoutWalkBeatRequest make(double elapsedSeconds, const QStringList& loops)
    {
        return WorkoutWalkBeatRequest{elapsedSeconds * 1000, loops};
    }

    // The call's one argument; throws EncodingError for a time that is not finite.
    QByteArray argument() const { return coding::encodeToBytes(*this, coding::propertyNames); }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutWalkBeatRequest);

} // namespace palvine
