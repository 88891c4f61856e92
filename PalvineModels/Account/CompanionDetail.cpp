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

namespace palvine {

const auto& CompanionDetail::codingFields()
{
    using coding::field;
    using D = CompanionDetail;
    static const auto fields = std::make_tuple(
        field("pet", &D::pet), field("pack", &D::pack), field("scenes", &D::scenes), field("build", &D::build),
        field("stateRevision", &D::stateRevision), field("mediaRevision", &D::mediaRevision));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionDetail);

} // namespace palvine
