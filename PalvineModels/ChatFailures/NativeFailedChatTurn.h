#pragma once

#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/ChatFailures/NativeChatFailure.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace palvine {

// A chat turn that failed, kept with its request so that the conversation can offer a retry.
struct NativeFailedChatTurn {
    // Takes the request's identifier when there is a request, else a fresh random one.
    NativeFailedChatTurn(QString text, std::optional<NativeChatPhoto> photo, NativeChatFailure failure,
                         std::optional<NativeAgentTurnRequest> agentRequest);

    QUuid id;
    QString text;
    std::optional<NativeChatPhoto> photo;
    NativeChatFailure failure;
    std::optional<NativeAgentTurnRequest> agentRequest;
};

} // namespace palvine
