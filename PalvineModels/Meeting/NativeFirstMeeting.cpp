#include "PalvineModels/Meeting/NativeFirstMeeting.h"

namespace palvine {

const auto& NativeFirstMeeting::codingFields()
{
    using coding::field;
    using M = NativeFirstMeeting;
    static const auto fields = std::make_tuple(
        field("active", &M::active), field("line", &M::line), field("state", &M::state),
        field("greetingPresented", &M::greetingPresented), field("complete", &M::complete),
        field("presses", &M::presses), field("entryAt", &M::entryAt), field("touchZones", &M::touchZones),
        field("invitation", &M::invitation), field("heldRares", &M::heldRares), field("clip", &M::clip));
    return fields;
}

PALVINE_CODING_DEFINE(NativeFirstMeeting);

} // namespace palvine
