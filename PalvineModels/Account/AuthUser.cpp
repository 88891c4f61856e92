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
