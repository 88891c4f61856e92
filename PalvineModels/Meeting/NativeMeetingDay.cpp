#include "PalvineModels/Meeting/NativeMeetingDay.h"

namespace palvine {

const auto& NativeMeetingDay::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("discovered", &NativeMeetingDay::discovered),
                                               field("envelopes", &NativeMeetingDay::envelopes));
    return fields;
}

PALVINE_CODING_DEFINE(NativeMeetingDay);

} // namespace palvine
