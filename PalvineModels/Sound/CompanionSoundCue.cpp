#include "PalvineModels/Sound/CompanionSoundCue.h"

namespace palvine {

std::optional<double> CompanionSoundCue::endMs() const
{
    if (loopMs)
        return atMs + *loopMs;
    if (durationMs)
        return atMs + *durationMs;
    return std::nullopt;
}

QList<CompanionSoundCue> CompanionSoundCue::decodePlan(const QByteArray& answer)
{
    return coding::decode<QList<CompanionSoundCue>>(answer, coding::wire);
}

} // namespace palvine
