#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>

namespace palvine {

// The agent's contribution to a chat turn.
struct AgentTurnOptions {
    QString executorID;
    bool listenOnly = false; // the agent may listen but must not act

    // The entries the options add to a turn's body: none when listening only.
    JSONValue::Object fields() const
    {
        if (listenOnly)
            return {};
        return {{QStringLiteral("agent_capable"), JSONValue(true)},
                {QStringLiteral("executor_id"), JSONValue(executorID)}};
    }

    bool operator==(const AgentTurnOptions&) const = default;
};

} // namespace palvine
