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
