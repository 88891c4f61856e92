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

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(
            coding::field("messageId", &ChatFeedbackRequest::messageId),
            // The flag goes in as `unsigned`: passed as the enumeration it would be taken for a fallback value.
            coding::field("value", &ChatFeedbackRequest::value, coding::nullWhenAbsent),
            coding::field("reason", &ChatFeedbackRequest::reason));
        return fields;
    }
};

} // namespace palvine
