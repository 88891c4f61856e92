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

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("callId", &ChatCallStart::callId),
                                                   coding::field("startedAt", &ChatCallStart::startedAt),
                                                   coding::field("mode", &ChatCallStart::mode));
        return fields;
    }
};

// The messages the service returns when a call ends.
struct ChatCallEnd {
    QList<ChatMessage> messages;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("messages", &ChatCallEnd::messages));
        return fields;
    }
};

} // namespace palvine
