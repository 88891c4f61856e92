#include "PalvineModels/Agent/AgentExecutorIdentity.h"

namespace palvine {

const auto& AgentExecutorIdentity::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("id", &AgentExecutorIdentity::executorId),
                                               coding::field("generation", &AgentExecutorIdentity::generation));
    return fields;
}

PALVINE_CODING_DEFINE(AgentExecutorIdentity);

} // namespace palvine
