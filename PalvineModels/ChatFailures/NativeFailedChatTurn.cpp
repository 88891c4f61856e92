#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"

namespace palvine {

NativeFailedChatTurn::NativeFailedChatTurn(QString text, std::optional<NativeChatPhoto> photo,
                                           NativeChatFailure failure,
                                           std::optional<NativeAgentTurnRequest> agentRequest)
    : id(agentRequest ? agentRequest->id() : QUuid::createUuid()), text(std::move(text)), photo(std::move(photo)),
      failure(std::move(failure)), agentRequest(std::move(agentRequest))
{
}

} // namespace palvine
