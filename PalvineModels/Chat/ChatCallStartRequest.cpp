#include "PalvineModels/Chat/ChatCallStartRequest.h"

namespace palvine {

const auto& ChatCallStartRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("action", &ChatCallStartRequest::action),
                                               coding::field("mode", &ChatCallStartRequest::mode));
    return fields;
}

PALVINE_CODING_DEFINE(ChatCallStartRequest);

const auto& ChatCallEndRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("action", &ChatCallEndRequest::action),
                                               coding::field("callId", &ChatCallEndRequest::callId));
    return fields;
}

PALVINE_CODING_DEFINE(ChatCallEndRequest);

} // namespace palvine
