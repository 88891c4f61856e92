#include "PalvineModels/Chat/ChatFeedbackRequest.h"

namespace palvine {

const auto& ChatFeedbackRequest::codingFields()
{
    static const auto fields = std::make_tuple(
        coding::field("messageId", &ChatFeedbackRequest::messageId),
        // The flag goes in as `unsigned`: passed as the enumeration it would be taken for a fallback value.
        coding::field("value", &ChatFeedbackRequest::value, coding::nullWhenAbsent),
        coding::field("reason", &ChatFeedbackRequest::reason));
    return fields;
}

PALVINE_CODING_DEFINE(ChatFeedbackRequest);

} // namespace palvine
