#pragma once

#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A sound that belongs to the action of a clip: it starts at `atMs` of the clip and may loop for a while.
struct CompanionSoundCue {
    double atMs = 0;
    QString sound;
    std::optional<double> gain;
    std::optional<double> loopMs;
    std::optional<double> durationMs;

    // When the cue ends: a loop's end wins over a duration; absent for a one-shot.
    std::optional<double> endMs() const;

    // The companion engine's answer to a sound-plan call: a JSON array of cues in snake case (property
    // names are accepted too). Throws DecodingError when any cue does not read.
    static QList<CompanionSoundCue> decodePlan(const QByteArray& answer);

    bool operator==(const CompanionSoundCue&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionSoundCue);

// The question put to the companion engine's sound planning for one clip.
struct CompanionSoundPlanRequest {
    // The engine script's function that answers it.
    static constexpr const char* scriptFunction = "soundPlan";

    QString kit;
    ClientClip clip;
    QList<JSONValue> interactions;

    // The call's one argument: every key, the clip's own too, in snake case.
    QByteArray argument() const { return coding::encodeToBytes(*this, coding::wire); }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionSoundPlanRequest);

} // namespace palvine
