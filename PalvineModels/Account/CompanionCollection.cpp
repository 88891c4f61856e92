#include "PalvineModels/Account/CompanionCollection.h"

namespace palvine {

const auto& AdoptLimits::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("adopted", &AdoptLimits::adopted),
                        coding::field("adoptMax", &AdoptLimits::adoptMax), coding::field("home", &AdoptLimits::home));
    return fields;
}

PALVINE_CODING_DEFINE(AdoptLimits);

const auto& CompanionCollection::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("pets", &CompanionCollection::pets),
                                               coding::field("limits", &CompanionCollection::limits),
                                               coding::field("capacity", &CompanionCollection::capacity));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionCollection);

} // namespace palvine
