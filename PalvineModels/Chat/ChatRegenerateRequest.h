#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// Asks for another version of a companion reply, or, with `version`, moves to one of its versions.
struct ChatRegenerateRequest {
    QString messageId;
    std::optional<qint64> version; // 0-based index of a version

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("messageId", &ChatRegenerateRequest::messageId),
                                                   coding::field("version", &ChatRegenerateRequest::version));
        return fields;
    }
};

// Pins one message of the conversation as a memory.
struct ChatPinRequest {
    QString messageId;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("messageId", &ChatPinRequest::messageId));
        return fields;
    }
};

} // namespace palvine
