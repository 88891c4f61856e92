#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The account's care-contact preference. The screen offers the levels "off", "low" and "normal";
// the record accepts any level text.
struct NativeCarePreferences {
    QString level;
    bool emailConsent = false;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeCarePreferences);

} // namespace palvine
