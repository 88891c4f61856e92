#include "PalvineModels/Chat/ChatCallReceipt.h"

namespace palvine {

const auto& ChatCallReceipt::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("id", &ChatCallReceipt::id),
                                               coding::field("duration", &ChatCallReceipt::duration));
    return fields;
}

PALVINE_CODING_DEFINE(ChatCallReceipt);

} // namespace palvine
