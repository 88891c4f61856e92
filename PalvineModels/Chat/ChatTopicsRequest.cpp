#include "PalvineModels/Chat/ChatTopicsRequest.h"

namespace palvine {

const auto& ChatTopicsRequest::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("action", &ChatTopicsRequest::action),
                                               coding::field("topicId", &ChatTopicsRequest::topicId));
    return fields;
}

PALVINE_CODING_DEFINE(ChatTopicsRequest);

} // namespace palvine
