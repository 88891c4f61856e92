#include "PalvineModels/Clips/ClientPack.h"

namespace palvine {

const auto& ClientPack::codingFields()
{
    using coding::field;
    using P = ClientPack;
    static const auto fields = std::make_tuple(field("pet", &P::pet), field("hub", &P::hub), field("clips", &P::clips),
                                               field("mode", &P::mode), field("scenes", &P::scenes),
                                               field("interactions", &P::interactions), field("voice", &P::voice));
    return fields;
}

PALVINE_CODING_DEFINE(ClientPack);

} // namespace palvine
