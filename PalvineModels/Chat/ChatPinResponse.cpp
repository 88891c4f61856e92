#include "PalvineModels/Chat/ChatPinResponse.h"

namespace palvine {

const auto& ChatPinResponse::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("memory", &ChatPinResponse::memory));
    return fields;
}

PALVINE_CODING_DEFINE(ChatPinResponse);

} // namespace palvine
