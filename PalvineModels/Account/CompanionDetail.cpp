#include "PalvineModels/Account/CompanionDetail.h"

namespace palvine {

CompanionDetail CompanionDetail::replacingPet(const CompanionDetail& other) const
{
    CompanionDetail result = *this;
    result.pet = other.pet;
    result.stateRevision = other.stateRevision;
    return result;
}

} // namespace palvine
