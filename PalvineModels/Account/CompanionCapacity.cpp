#include "PalvineModels/Account/CompanionCapacity.h"

namespace palvine {

const auto& CompanionCapacity::Studio::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("used", &Studio::used), coding::field("limit", &Studio::limit),
                        coding::field("remaining", &Studio::remaining));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionCapacity::Studio);

const auto& CompanionCapacity::Adopt::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("used", &Adopt::used), coding::field("limit", &Adopt::limit));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionCapacity::Adopt);

const auto& CompanionCapacity::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("studio", &CompanionCapacity::studio),
                                               coding::field("adopt", &CompanionCapacity::adopt));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionCapacity);

} // namespace palvine
