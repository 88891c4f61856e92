#include "PalvineModels/Chat/ChatTopicsResponse.h"

namespace palvine {

const auto& ChatTopic::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("id", &ChatTopic::id), coding::field("memoryId", &ChatTopic::memoryId),
                        coding::field("text", &ChatTopic::text));
    return fields;
}

PALVINE_CODING_DEFINE(ChatTopic);

const auto& ChatTopicsResponse::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("topics", &ChatTopicsResponse::topics),
                                               coding::field("message", &ChatTopicsResponse::message));
    return fields;
}

PALVINE_CODING_DEFINE(ChatTopicsResponse);

} // namespace palvine
