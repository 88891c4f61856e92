#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A greeting line of the companion from the service, with the receipt the client posts back.
struct NativeGreeting {
    std::optional<QString> say;
    std::optional<QString> receipt;
    std::optional<QString> messageId;

    // `messages` with the greeting as the companion's message: first when `first`, else last. Unchanged
    // when the greeting has no line or identifier, or a message with its identifier is already there.
    QList<ChatMessage> merging(const QList<ChatMessage>& messages, bool first) const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeGreeting);

} // namespace palvine
