#include "PalvineModels/Clips/ClientScene.h"

namespace palvine {

const auto& ClientScene::codingFields()
{
    using coding::field;
    using S = ClientScene;
    static const auto fields = std::make_tuple(
        field("id", &S::id), field("roomId", &S::roomId), field("lookId", &S::lookId),
        field("keyframeUrl", &S::keyframeUrl), field("alphaUrl", &S::alphaUrl),
        field("emptyKeyframeUrl", &S::emptyKeyframeUrl), field("width", &S::width), field("height", &S::height),
        field("clips", &S::clips), field("interactions", &S::interactions), field("stations", &S::stations),
        field("ambienceUrl", &S::ambienceUrl), field("zones", &S::zones), field("transitions", &S::transitions));
    return fields;
}

PALVINE_CODING_DEFINE(ClientScene);

} // namespace palvine
