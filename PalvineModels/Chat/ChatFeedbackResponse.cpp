#include "PalvineModels/Chat/ChatFeedbackResponse.h"

namespace palvine {

const auto& ChatFeedbackResponse::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("feedback", &ChatFeedbackResponse::feedback));
    return fields;
}

PALVINE_CODING_DEFINE(ChatFeedbackResponse);

} // namespace palvine
