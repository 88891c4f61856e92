#include "PalvineModels/Plaza/PlazaCategory.h"

namespace palvine {

const auto& PlazaCategory::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("key", &PlazaCategory::key), field("count", &PlazaCategory::count),
                                               field("state", &PlazaCategory::state));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaCategory);

} // namespace palvine
