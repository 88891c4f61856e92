#include "PalvineModels/Chat/ChatBeat2.h"

namespace palvine {

const auto& ChatBeat2::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("say2", &ChatBeat2::say2), field("linkCard", &ChatBeat2::linkCard),
                        field("weatherCard", &ChatBeat2::weatherCard), field("say2Url", &ChatBeat2::say2Url),
                        field("short", &ChatBeat2::short_));
    return fields;
}

PALVINE_CODING_DEFINE(ChatBeat2);

} // namespace palvine
