#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The input of a device call that creates a calendar event.
struct AgentEventInput {
    QString title;
    QString startsAt; // ISO 8601 date-time text
    QString endsAt;   // ISO 8601 date-time text
    QString tz;       // time zone identifier, such as Europe/Paris

    bool operator==(const AgentEventInput&) const = default;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("title", &AgentEventInput::title), field("startsAt", &AgentEventInput::startsAt),
                            field("endsAt", &AgentEventInput::endsAt), field("tz", &AgentEventInput::tz));
        return fields;
    }
};

// An agent action that only this computer can carry out, addressed to one executor identity.
struct AgentDeviceCall {
    QString id;
    QString taskId;
    QString userId;
    QString executorId;
    qint64 executorGeneration = 0;
    QString inputDigest; // the service's digest; compared, never computed here
    AgentEventInput input;
    QString status; // "claimed" once this executor has claimed the call

    bool operator==(const AgentDeviceCall&) const = default;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(
            field("id", &AgentDeviceCall::id), field("taskId", &AgentDeviceCall::taskId),
            field("userId", &AgentDeviceCall::userId), field("executorId", &AgentDeviceCall::executorId),
            field("executorGeneration", &AgentDeviceCall::executorGeneration),
            field("inputDigest", &AgentDeviceCall::inputDigest), field("input", &AgentDeviceCall::input),
            field("status", &AgentDeviceCall::status));
        return fields;
    }
};

} // namespace palvine
