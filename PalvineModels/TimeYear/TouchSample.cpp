#include "PalvineModels/TimeYear/TouchSample.h"

namespace palvine {

const auto& TouchSample::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("x", &TouchSample::x), field("y", &TouchSample::y),
                                               field("t", &TouchSample::t), field("phase", &TouchSample::phase));
    return fields;
}

PALVINE_CODING_DEFINE(TouchSample);

} // namespace palvine
