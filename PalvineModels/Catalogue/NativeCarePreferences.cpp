#include "PalvineModels/Catalogue/NativeCarePreferences.h"

namespace palvine {

const auto& NativeCarePreferences::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("level", &NativeCarePreferences::level),
                                               field("emailConsent", &NativeCarePreferences::emailConsent));
    return fields;
}

PALVINE_CODING_DEFINE(NativeCarePreferences);

} // namespace palvine
