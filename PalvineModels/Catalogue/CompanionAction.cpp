#include "PalvineModels/Catalogue/CompanionAction.h"

namespace palvine {

const auto& CompanionAction::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &CompanionAction::id), field("requires", &CompanionAction::requires_),
                        field("label", &CompanionAction::label), field("icon", &CompanionAction::icon),
                        field("effect", &CompanionAction::effect));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionAction);

} // namespace palvine
