#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The service's answer to a call start: the new call, which the end request names again.
struct ChatCallStart {
    QString callId;
    QString startedAt;
    std::optional<QString> mode;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatCallStart);

// The messages the service returns when a call ends.
struct ChatCallEnd {
    QList<ChatMessage> messages;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatCallEnd);

} // namespace palvine
