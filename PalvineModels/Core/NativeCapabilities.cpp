#include "PalvineModels/Core/NativeCapabilities.h"

namespace palvine {

const auto& NativeCapabilities::Features::codingFields()
{
    using coding::field;
    using F = Features;
    static const auto fields = std::make_tuple(
        field("push", &F::push), field("emailBearer", &F::emailBearer), field("emailOtp", &F::emailOtp),
        field("emailOtpChallenge", &F::emailOtpChallenge), field("authorizedMedia", &F::authorizedMedia),
        field("ownerMedia", &F::ownerMedia), field("revision", &F::revision), field("privateMedia", &F::privateMedia),
        field("studio", &F::studio), field("bond", &F::bond), field("accountDelete", &F::accountDelete),
        field("meetingExperience", &F::meetingExperience), field("roomVisits", &F::roomVisits),
        field("widgetEvents", &F::widgetEvents), field("appleSignIn", &F::appleSignIn),
        field("googleSignIn", &F::googleSignIn), field("agent", &F::agent), field("wardrobe", &F::wardrobe),
        field("moments", &F::moments), field("postcards", &F::postcards), field("songs", &F::songs),
        field("props", &F::props), field("trip", &F::trip), field("walk", &F::walk),
        field("customScenes", &F::customScenes), field("accountNotifications", &F::accountNotifications),
        field("inviteInfo", &F::inviteInfo), field("updatesFeed", &F::updatesFeed));
    return fields;
}

PALVINE_CODING_DEFINE(NativeCapabilities::Features);

const auto& NativeCapabilities::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("contractVersion", &NativeCapabilities::contractVersion),
                                               field("minSupportedContract", &NativeCapabilities::minSupportedContract),
                                               field("buildId", &NativeCapabilities::buildId),
                                               field("minClientBuild", &NativeCapabilities::minClientBuild),
                                               field("features", &NativeCapabilities::features));
    return fields;
}

PALVINE_CODING_DEFINE(NativeCapabilities);

} // namespace palvine
