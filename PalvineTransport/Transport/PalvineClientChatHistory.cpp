// A companion's stored chat history and the memories it keeps about the user.
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

namespace {

struct HistoryEnvelope {
    QList<ChatMessage> messages;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("messages", &HistoryEnvelope::messages));
        return fields;
    }
};

struct MemoriesEnvelope {
    QList<CompanionMemory> memories;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("memories", &MemoriesEnvelope::memories));
        return fields;
    }
};

} // namespace

QCoro::Task<QList<ChatMessage>> PalvineClient::chatHistory(QString companionID, CancellationToken token)
{
    const QString path = QStringLiteral("api/companions/") + pathSegment(companionID) + QStringLiteral("/chat");
    HistoryEnvelope envelope =
        co_await send<HistoryEnvelope>(path, QStringLiteral("GET"), {}, {}, {}, std::move(token));
    co_return std::move(envelope.messages);
}

QCoro::Task<QList<CompanionMemory>> PalvineClient::memories(QString companionID, CancellationToken token)
{
    const QString path = QStringLiteral("api/companions/") + pathSegment(companionID) + QStringLiteral("/memories");
    MemoriesEnvelope envelope =
        co_await send<MemoriesEnvelope>(path, QStringLiteral("GET"), {}, {}, {}, std::move(token));
    co_return std::move(envelope.memories);
}

QCoro::Task<void> PalvineClient::deleteMemory(QString companionID, QString memoryID, CancellationToken token)
{
    const QString path = QStringLiteral("api/companions/") + pathSegment(companionID) + QStringLiteral("/memories/") +
                         pathSegment(memoryID);
    const QPointer<PalvineClient> self(this);
    const ServiceRequest built = co_await authorizedRequest(path, QStringLiteral("DELETE"));
    ensureAlive(self);
    const HttpReply reply = co_await m_session->data(built.request, built.method, {}, maximumAnswerBytes, token);
    ServiceAnswer::accept(reply, ServiceAnswer::Accepted::noContentOnly);
}

} // namespace palvine
