#include "PalvineModels/Engine/CompanionEngineOutput.h"

namespace palvine {

const auto& EngineClipRequest::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("kind", &EngineClipRequest::kind), field("priority", &EngineClipRequest::priority));
    return fields;
}

PALVINE_CODING_DEFINE(EngineClipRequest);

const auto& EngineTouch::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("gesture", &EngineTouch::gesture), field("zone", &EngineTouch::zone));
    return fields;
}

PALVINE_CODING_DEFINE(EngineTouch);

const auto& CompanionEngineOutput::codingFields()
{
    using coding::field;
    using O = CompanionEngineOutput;
    static const auto fields =
        std::make_tuple(field("state", &O::state), field("clip", &O::clip), field("line", &O::line),
                        field("affectionDelta", &O::affectionDelta), field("touch", &O::touch));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionEngineOutput);

} // namespace palvine
