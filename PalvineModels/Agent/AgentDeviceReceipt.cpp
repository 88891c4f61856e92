#include "PalvineModels/Agent/AgentDeviceReceipt.h"

namespace palvine {

namespace {

AgentDeviceReceipt receiptWithReason(const char* outcome, const char* reason)
{
    return AgentDeviceReceipt{QString::fromLatin1(outcome),
                              JSONValue(JSONValue::Object{{QStringLiteral("reason"), JSONValue(reason)}})};
}

} // namespace

const AgentDeviceReceipt& AgentDeviceReceipt::unknown()
{
    static const AgentDeviceReceipt receipt = receiptWithReason("unknown", "interrupted");
    return receipt;
}

const AgentDeviceReceipt& AgentDeviceReceipt::denied()
{
    static const AgentDeviceReceipt receipt = receiptWithReason("failed", "permission_denied");
    return receipt;
}

} // namespace palvine

namespace palvine {

const auto& AgentDeviceReceipt::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("outcome", &AgentDeviceReceipt::outcome),
                                               coding::field("receipt", &AgentDeviceReceipt::receipt));
    return fields;
}

PALVINE_CODING_DEFINE(AgentDeviceReceipt);

} // namespace palvine
