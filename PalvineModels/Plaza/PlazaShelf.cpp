#include "PalvineModels/Plaza/PlazaShelf.h"

namespace palvine {

const auto& PlazaShelf::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("categories", &PlazaShelf::categories), field("items", &PlazaShelf::items),
                        field("page", &PlazaShelf::page), field("more", &PlazaShelf::more));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaShelf);

} // namespace palvine
