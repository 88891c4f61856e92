#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

ChatHistoryEndpoints PalvineClient::chatHistory()
{
    return ChatHistoryEndpoints(*this);
}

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

QString companionPath(const QString& companionID, const char* rest)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) + QLatin1String(rest);
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall getCall(QString path)
{
    return ServiceCall{std::move(path), QStringLiteral("GET")};
}

// The calls run as free coroutines over a weak client: the group object may be a temporary. Each checks
// its identifiers inside, so an unusable one fails the awaited call rather than the caller.
QCoro::Task<QList<ChatMessage>> fetchMessages(QPointer<PalvineClient> client, QString companionID,
                                              CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = getCall(companionPath(companionID, "/chat"));
    HistoryEnvelope envelope = co_await client->send<HistoryEnvelope>(std::move(call), std::move(token));
    co_return std::move(envelope.messages);
}

QCoro::Task<QList<CompanionMemory>> fetchMemories(QPointer<PalvineClient> client, QString companionID,
                                                  CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = getCall(companionPath(companionID, "/memories"));
    MemoriesEnvelope envelope = co_await client->send<MemoriesEnvelope>(std::move(call), std::move(token));
    co_return std::move(envelope.memories);
}

QCoro::Task<void> removeMemory(QPointer<PalvineClient> client, QString companionID, QString memoryID,
                               CancellationToken token)
{
    ensureAlive(client);
    const QString path = companionPath(companionID, "/memories/") + PalvineClient::pathSegment(memoryID);
    const ServiceRequest built = co_await client->authorizedRequest(path, QStringLiteral("DELETE"));
    ensureAlive(client);
    const HttpReply reply =
        co_await client->session().data(built.request, built.method, {}, PalvineClient::maximumAnswerBytes, token);
    ServiceAnswer::accept(reply, ServiceAnswer::Accepted::noContentOnly);
}

} // namespace

QCoro::Task<QList<ChatMessage>> ChatHistoryEndpoints::messages(QString companionID, CancellationToken token) const
{
    return fetchMessages(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<QList<CompanionMemory>> ChatHistoryEndpoints::memories(QString companionID, CancellationToken token) const
{
    return fetchMemories(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<void> ChatHistoryEndpoints::deleteMemory(QString companionID, QString memoryID,
                                                     CancellationToken token) const
{
    return removeMemory(m_client, std::move(companionID), std::move(memoryID), std::move(token));
}

} // namespace palvine
