#include "PalvineModels/Account/AuthUser.h"

namespace palvine {

bool AuthUser::hasCurrentAIDataConsent() const
{
    return aiDataConsentAt && !aiDataConsentAt->isEmpty() && aiDataConsentVersion &&
           *aiDataConsentVersion == currentAIDataConsentVersion;
}

bool AuthUser::canEnterNativeApp() const
{
    return ageConfirmedAt.has_value() && hasCurrentAIDataConsent();
}

} // namespace palvine

namespace palvine {

const auto& AuthUser::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &AuthUser::id), field("email", &AuthUser::email), field("name", &AuthUser::name),
                        field("image", &AuthUser::image), field("ageConfirmedAt", &AuthUser::ageConfirmedAt),
                        field("aiDataConsentAt", &AuthUser::aiDataConsentAt),
                        field("aiDataConsentVersion", &AuthUser::aiDataConsentVersion));
    return fields;
}

PALVINE_CODING_DEFINE(AuthUser);

} // namespace palvine
