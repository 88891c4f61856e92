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
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentEventInput);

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
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentDeviceCall);

} // namespace palvine
