#include "PalvineModels/Chat/ChatCallStart.h"

namespace palvine {

const auto& ChatCallStart::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("callId", &ChatCallStart::callId),
                                               coding::field("startedAt", &ChatCallStart::startedAt),
                                               coding::field("mode", &ChatCallStart::mode));
    return fields;
}

PALVINE_CODING_DEFINE(ChatCallStart);

const auto& ChatCallEnd::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("messages", &ChatCallEnd::messages));
    return fields;
}

PALVINE_CODING_DEFINE(ChatCallEnd);

} // namespace palvine
