#include "PalvineModels/Agent/AgentDeviceCall.h"

namespace palvine {

const auto& AgentEventInput::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("title", &AgentEventInput::title), field("startsAt", &AgentEventInput::startsAt),
                        field("endsAt", &AgentEventInput::endsAt), field("tz", &AgentEventInput::tz));
    return fields;
}

PALVINE_CODING_DEFINE(AgentEventInput);

const auto& AgentDeviceCall::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &AgentDeviceCall::id), field("taskId", &AgentDeviceCall::taskId),
                        field("userId", &AgentDeviceCall::userId), field("executorId", &AgentDeviceCall::executorId),
                        field("executorGeneration", &AgentDeviceCall::executorGeneration),
                        field("inputDigest", &AgentDeviceCall::inputDigest), field("input", &AgentDeviceCall::input),
                        field("status", &AgentDeviceCall::status));
    return fields;
}

PALVINE_CODING_DEFINE(AgentDeviceCall);

} // namespace palvine
