#include "PalvineModels/Bedtime/NativeBedtimeStory.h"

namespace palvine {

const auto& NativeBedtimeStory::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("storyId", &NativeBedtimeStory::storyId), field("title", &NativeBedtimeStory::title),
                        field("text", &NativeBedtimeStory::text), field("audioUrl", &NativeBedtimeStory::audioUrl),
                        field("durationSec", &NativeBedtimeStory::durationSec));
    return fields;
}

PALVINE_CODING_DEFINE(NativeBedtimeStory);

} // namespace palvine
