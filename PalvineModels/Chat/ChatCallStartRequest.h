#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// Starts a voice call. Start and end go to the same path and differ by their "action".
struct ChatCallStartRequest {
    QString action = QStringLiteral("start");
    std::optional<QString> mode;

    static ChatCallStartRequest make(std::optional<QString> mode = std::nullopt)
    {
        ChatCallStartRequest request;
        request.mode = std::move(mode);
        return request;
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatCallStartRequest);

// Ends the voice call that the start answer named.
struct ChatCallEndRequest {
    QString action = QStringLiteral("end");
    QString callId;

    static ChatCallEndRequest make(QString callId)
    {
        ChatCallEndRequest request;
        request.callId = std::move(callId);
        return request;
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatCallEndRequest);

} // namespace palvine
