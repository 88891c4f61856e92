#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A topic the companion suggests, drawn from one of its memories; identified by `id`.
struct ChatTopic {
    QString id;
    QString memoryId;
    QString text;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatTopic);

// The topics on offer after a topics action, and the message the action produced, if any.
struct ChatTopicsResponse {
    QList<ChatTopic> topics;
    std::optional<ChatMessage> message;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatTopicsResponse);

} // namespace palvine
