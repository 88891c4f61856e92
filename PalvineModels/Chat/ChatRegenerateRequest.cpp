#include "PalvineModels/Chat/ChatRegenerateRequest.h"

namespace palvine {

const auto& ChatRegenerateRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("messageId", &ChatRegenerateRequest::messageId),
                                               coding::field("version", &ChatRegenerateRequest::version));
    return fields;
}

PALVINE_CODING_DEFINE(ChatRegenerateRequest);

const auto& ChatPinRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("messageId", &ChatPinRequest::messageId));
    return fields;
}

PALVINE_CODING_DEFINE(ChatPinRequest);

} // namespace palvine
