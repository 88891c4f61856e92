#pragma once

#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine {

// The memory as the service stores it after a pin or a memory edit.
struct ChatPinResponse {
    CompanionMemory memory;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatPinResponse);

} // namespace palvine
