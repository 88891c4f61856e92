#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// One action an opened companion offers, as the companion engine lists it; identified by `id`.
// `requires` and `effect` are the engine's own vocabulary, passed through unchanged.
struct CompanionAction {
    QString id;
    QString requires_;
    QString label;
    QString icon;
    JSONValue effect;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionAction);

} // namespace palvine
