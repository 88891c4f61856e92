#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// How much of the agent's help the current period allows, as the service counts it.
struct AgentHelpAllowance {
    QString period; // "month", or anything else for a daily allowance
    qint64 used = 0;
    qint64 limit = 0;
    qint64 remaining = 0;
    QString resetsAt;

    bool operator==(const AgentHelpAllowance&) const = default;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentHelpAllowance);

} // namespace palvine
