#include "PalvineModels/Clips/ClientClip.h"

namespace palvine {

const auto& SpeechMotion::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("sourceSha256", &SpeechMotion::sourceSha256), field("idleSourceSha256", &SpeechMotion::idleSourceSha256),
        field("closedWindows", &SpeechMotion::closedWindows), field("idleExitWindows", &SpeechMotion::idleExitWindows));
    return fields;
}

PALVINE_CODING_DEFINE(SpeechMotion);

const auto& ClientClip::codingFields()
{
    using coding::field;
    using C = ClientClip;
    static const auto fields = std::make_tuple(
        field("kind", &C::kind), field("status", &C::status), field("url", &C::url),
        field("durationMs", &C::durationMs), field("hasAudio", &C::hasAudio), field("interrupt", &C::interrupt),
        field("maxWaitMs", &C::maxWaitMs), field("posture", &C::posture), field("transition", &C::transition),
        field("reachMs", &C::reachMs), field("repPoints", &C::repPoints), field("cutPoints", &C::cutPoints),
        field("motionPeaks", &C::motionPeaks), field("motionOnsetMs", &C::motionOnsetMs),
        field("speechMotion", &C::speechMotion), field("camera", &C::camera), field("vocalSpans", &C::vocalSpans),
        field("audioSource", &C::audioSource), field("seamL1", &C::seamL1), field("motion", &C::motion));
    return fields;
}

PALVINE_CODING_DEFINE(ClientClip);

} // namespace palvine
