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

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("action", &ChatCallStartRequest::action),
                                                   coding::field("mode", &ChatCallStartRequest::mode));
        return fields;
    }
};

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

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("action", &ChatCallEndRequest::action),
                                                   coding::field("callId", &ChatCallEndRequest::callId));
        return fields;
    }
};

} // namespace palvine
