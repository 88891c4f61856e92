#pragma once

#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine {

// The engine's answer to a clip-queue event, with what a finished touch reaction leaves behind. Keys
// are the field names; every one may be missing or null.
struct CompanionSession::Result {
    std::optional<QString> kind;
    std::optional<qint64> priority;
    std::optional<QString> pending;
    std::optional<QString> discovery;
    std::optional<JSONValue> touchState;
    std::optional<QString> touchLine;
    std::optional<QString> touchDiscovery;

    static const auto& codingFields();
};

} // namespace palvine

PALVINE_CODING_DECLARE(palvine::CompanionSession::Result);
