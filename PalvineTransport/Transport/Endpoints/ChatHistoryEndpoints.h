#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "Platform/Async/CancellationToken.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// A companion's stored conversation and the memories it keeps about the user. Got from
// `client.chatHistory()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class ChatHistoryEndpoints {
public:
    explicit ChatHistoryEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<QList<ChatMessage>> messages(QString companionID, CancellationToken token = {}) const;
    QCoro::Task<QList<CompanionMemory>> memories(QString companionID, CancellationToken token = {}) const;
    // Succeeds on 204 only.
    QCoro::Task<void> deleteMemory(QString companionID, QString memoryID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
