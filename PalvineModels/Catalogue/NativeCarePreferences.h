#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The account's care-contact preference. The screen offers the levels "off", "low" and "normal";
// the record accepts any level text.
struct NativeCarePreferences {
    QString level;
    bool emailConsent = false;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("level", &NativeCarePreferences::level),
                                                   field("emailConsent", &NativeCarePreferences::emailConsent));
        return fields;
    }
};

} // namespace palvine
