#include "PalvineModels/Plaza/PlazaShare.h"

namespace palvine {

const auto& PlazaShare::Live::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("id", &Live::id), field("status", &Live::status));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaShare::Live);

const auto& PlazaShare::Last::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("status", &Last::status), field("reason", &Last::reason));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaShare::Last);

const auto& PlazaShare::codingFields()
{
    using coding::field;
    using S = PlazaShare;
    static const auto fields =
        std::make_tuple(field("name", &S::name), field("kit", &S::kit), field("lock", &S::lock),
                        field("consent", &S::consent), field("live", &S::live), field("last", &S::last));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaShare);

} // namespace palvine
