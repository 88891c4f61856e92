#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// Asks for another version of a companion reply, or, with `version`, moves to one of its versions.
struct ChatRegenerateRequest {
    QString messageId;
    std::optional<qint64> version; // 0-based index of a version

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatRegenerateRequest);

// Pins one message of the conversation as a memory.
struct ChatPinRequest {
    QString messageId;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatPinRequest);

} // namespace palvine
