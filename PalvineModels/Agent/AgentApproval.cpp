#include "PalvineModels/Agent/AgentApproval.h"

namespace palvine {

const auto& AgentApprovalItem::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("actionId", &AgentApprovalItem::actionId),
                                               coding::field("argsDigest", &AgentApprovalItem::argsDigest));
    return fields;
}

PALVINE_CODING_DEFINE(AgentApprovalItem);

const auto& AgentApproval::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &AgentApproval::id), field("authRevision", &AgentApproval::authRevision),
                        field("status", &AgentApproval::status), field("location", &AgentApproval::location),
                        field("expiresAt", &AgentApproval::expiresAt), field("items", &AgentApproval::items));
    return fields;
}

PALVINE_CODING_DEFINE(AgentApproval);

} // namespace palvine

namespace palvine {

bool AgentApprovalItem::operator==(const AgentApprovalItem& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentApproval::operator==(const AgentApproval& other) const
{
    return canonicallyEqualFields(*this, other);
}

} // namespace palvine
