#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QString>

namespace palvine {

// What became of a device call, as reported back to the service.
struct AgentDeviceReceipt {
    QString outcome; // "done" for a written event, "failed" when it could not be written
    JSONValue receipt;

    // A call whose run was interrupted, so its result cannot be known.
    static const AgentDeviceReceipt& unknown();
    // A call that could not run because the user denied access.
    static const AgentDeviceReceipt& denied();

    bool operator==(const AgentDeviceReceipt&) const = default;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentDeviceReceipt);

} // namespace palvine
