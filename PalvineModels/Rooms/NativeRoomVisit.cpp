#include "PalvineModels/Rooms/NativeRoomVisit.h"

namespace palvine {

const auto& NativeRoomVisit::codingFields()
{
    using coding::field;
    using V = NativeRoomVisit;
    static const auto fields =
        std::make_tuple(field("visitId", &V::visitId), field("enteredAt", &V::enteredAt),
                        field("firstMeetingEntryAt", &V::firstMeetingEntryAt), field("metAt", &V::metAt));
    return fields;
}

PALVINE_CODING_DEFINE(NativeRoomVisit);

} // namespace palvine
