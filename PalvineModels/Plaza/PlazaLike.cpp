#include "PalvineModels/Plaza/PlazaLike.h"

namespace palvine {

const auto& PlazaLike::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("liked", &PlazaLike::liked), field("likes", &PlazaLike::likes));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaLike);

} // namespace palvine
