#include "PalvineModels/Meeting/NativeRareEnvelope.h"

namespace palvine {

const auto& NativeRareEnvelope::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &NativeRareEnvelope::id), field("kind", &NativeRareEnvelope::kind),
                        field("opened", &NativeRareEnvelope::opened));
    return fields;
}

PALVINE_CODING_DEFINE(NativeRareEnvelope);

const auto& NativeRareInvitation::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("zone", &NativeRareInvitation::zone), field("kind", &NativeRareInvitation::kind));
    return fields;
}

PALVINE_CODING_DEFINE(NativeRareInvitation);

} // namespace palvine
