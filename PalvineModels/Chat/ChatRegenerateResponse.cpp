#include "PalvineModels/Chat/ChatRegenerateResponse.h"

namespace palvine {

const auto& ChatRegenerateResponse::codingFields()
{
    using coding::field;
    using R = ChatRegenerateResponse;
    static const auto fields = std::make_tuple(
        field("messageId", &R::messageId), field("content", &R::content), field("versions", &R::versions),
        field("pinnedMemoryId", &R::pinnedMemoryId), field("memorySource", &R::memorySource));
    return fields;
}

PALVINE_CODING_DEFINE(ChatRegenerateResponse);

} // namespace palvine
