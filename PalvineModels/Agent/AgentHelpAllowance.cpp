#include "PalvineModels/Agent/AgentHelpAllowance.h"

namespace palvine {

const auto& AgentHelpAllowance::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("period", &AgentHelpAllowance::period), field("used", &AgentHelpAllowance::used),
                        field("limit", &AgentHelpAllowance::limit), field("remaining", &AgentHelpAllowance::remaining),
                        field("resetsAt", &AgentHelpAllowance::resetsAt));
    return fields;
}

PALVINE_CODING_DEFINE(AgentHelpAllowance);

} // namespace palvine
