#include "PalvineModels/Agent/AgentServiceError.h"

namespace palvine {

namespace {

const char* caseName(AgentServiceError::Case errorCase)
{
    switch (errorCase) {
    case AgentServiceError::Case::dailyCap:
        return "daily_cap";
    case AgentServiceError::Case::unavailable:
        return "unavailable";
    case AgentServiceError::Case::conflict:
        return "conflict";
    case AgentServiceError::Case::staleApproval:
        return "stale_approval";
    case AgentServiceError::Case::identityMismatch:
        return "identity_mismatch";
    case AgentServiceError::Case::inputConflict:
        return "input_conflict";
    case AgentServiceError::Case::invalidTransition:
        return "invalid_transition";
    case AgentServiceError::Case::helpQuota:
        return "help_quota";
    }
    return "unknown";
}

} // namespace

AgentServiceError::AgentServiceError(Case errorCase, QString message)
    : std::runtime_error(std::string("agent service error: ") + caseName(errorCase)), m_case(errorCase),
      // Only the daily cap carries the service's words.
      m_message(errorCase == Case::dailyCap ? std::move(message) : QString())
{
}

} // namespace palvine
