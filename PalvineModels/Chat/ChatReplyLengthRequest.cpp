#include "PalvineModels/Chat/ChatReplyLengthRequest.h"

namespace palvine {

const auto& ChatReplyLengthRequest::Settings::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("replyLength", &Settings::replyLength));
    return fields;
}

PALVINE_CODING_DEFINE(ChatReplyLengthRequest::Settings);

const auto& ChatReplyLengthRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("settings", &ChatReplyLengthRequest::settings));
    return fields;
}

PALVINE_CODING_DEFINE(ChatReplyLengthRequest);

} // namespace palvine
