#pragma once

#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Chat/CompanionMemory.h"

namespace palvine {

// One companion of the account as the application lists it; identified by its summary's id.
struct MacCompanion {
    CompanionSummary value;
    const QString& id() const { return value.id; }
};

// One memory of the open companion; identified by its memory's id.
struct MacMemory {
    CompanionMemory value;
    const QString& id() const { return value.id; }
};

} // namespace palvine
