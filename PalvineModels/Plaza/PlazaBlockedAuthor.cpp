#include "PalvineModels/Plaza/PlazaBlockedAuthor.h"

namespace palvine {

const auto& PlazaBlockedAuthor::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("authorHandle", &PlazaBlockedAuthor::authorHandle),
                                               field("createdAt", &PlazaBlockedAuthor::createdAt));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaBlockedAuthor);

} // namespace palvine
