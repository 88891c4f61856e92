#pragma once

#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <optional>

namespace palvine {

// The rating the service now holds for a message; none when there is no rating.
struct ChatFeedbackResponse {
    std::optional<ChatFeedbackMark> feedback;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatFeedbackResponse);

} // namespace palvine
