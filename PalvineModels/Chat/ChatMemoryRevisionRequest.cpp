#include "PalvineModels/Chat/ChatMemoryRevisionRequest.h"

namespace palvine {

const auto& ChatMemoryRevisionRequest::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("content", &ChatMemoryRevisionRequest::content), field("subject", &ChatMemoryRevisionRequest::subject),
        field("revision", &ChatMemoryRevisionRequest::revision), field("confirm", &ChatMemoryRevisionRequest::confirm));
    return fields;
}

PALVINE_CODING_DEFINE(ChatMemoryRevisionRequest);

const auto& ChatMemoryKeepRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("keep", &ChatMemoryKeepRequest::keep));
    return fields;
}

PALVINE_CODING_DEFINE(ChatMemoryKeepRequest);

} // namespace palvine
