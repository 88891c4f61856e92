#include "PalvineModels/Clips/ClientHub.h"

namespace palvine {

const auto& ClientHub::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("posterUrl", &ClientHub::posterUrl), field("alphaUrl", &ClientHub::alphaUrl),
                        field("width", &ClientHub::width), field("height", &ClientHub::height));
    return fields;
}

PALVINE_CODING_DEFINE(ClientHub);

} // namespace palvine
