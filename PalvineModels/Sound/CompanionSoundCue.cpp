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

namespace palvine {

const auto& CompanionSoundCue::codingFields()
{
    using coding::field;
    using C = CompanionSoundCue;
    static const auto fields =
        std::make_tuple(field("atMs", &C::atMs), field("sound", &C::sound), field("gain", &C::gain),
                        field("loopMs", &C::loopMs), field("durationMs", &C::durationMs));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionSoundCue);

const auto& CompanionSoundPlanRequest::codingFields()
{
    using coding::field;
    using R = CompanionSoundPlanRequest;
    static const auto fields =
        std::make_tuple(field("kit", &R::kit), field("clip", &R::clip), field("interactions", &R::interactions));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionSoundPlanRequest);

} // namespace palvine
