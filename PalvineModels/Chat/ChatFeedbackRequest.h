#pragma once

#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// Sets or clears the user's rating of one companion reply. "value" is always sent: null clears it.
struct ChatFeedbackRequest {
    QString messageId;
    std::optional<QString> value;
    std::optional<QString> reason;

    static ChatFeedbackRequest make(QString messageId, const std::optional<ChatFeedbackMark>& mark)
    {
        ChatFeedbackRequest request;
        request.messageId = std::move(messageId);
        if (mark) {
            request.value = mark->value;
            request.reason = mark->reason;
        }
        return request;
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatFeedbackRequest);

} // namespace palvine
