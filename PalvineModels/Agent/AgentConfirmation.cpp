#include "PalvineModels/Agent/AgentConfirmation.h"

namespace palvine {

const auto& AgentFactRow::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("label", &AgentFactRow::label), coding::field("value", &AgentFactRow::value));
    return fields;
}

PALVINE_CODING_DEFINE(AgentFactRow);

const auto& AgentConfirmation::codingFields()
{
    static const auto fields = std::make_tuple(
        coding::field("actionId", &AgentConfirmation::actionId), coding::field("tool", &AgentConfirmation::tool),
        coding::field("args", &AgentConfirmation::args), coding::field("rows", &AgentConfirmation::rows));
    return fields;
}

PALVINE_CODING_DEFINE(AgentConfirmation);

} // namespace palvine

namespace palvine {

bool AgentFactRow::operator==(const AgentFactRow& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentConfirmation::operator==(const AgentConfirmation& other) const
{
    return canonicallyEqualFields(*this, other);
}

} // namespace palvine
