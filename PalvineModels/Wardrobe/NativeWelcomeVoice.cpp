#include "PalvineModels/Wardrobe/NativeWelcomeVoice.h"

namespace palvine {

const auto& NativeWelcomeVoice::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("url", &NativeWelcomeVoice::url), field("durationMs", &NativeWelcomeVoice::durationMs));
    return fields;
}

PALVINE_CODING_DEFINE(NativeWelcomeVoice);

} // namespace palvine
