#include "PalvineKit/Chat/NativeChatBAdapter.h"

#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

NativeChatBService::~NativeChatBService() = default;

namespace {

ChatReplyLength wireLength(NativeReplyLength length)
{
    return length == NativeReplyLength::short_ ? ChatReplyLength::short_ : ChatReplyLength::normal;
}

// Each operation resolves the weak client first: a client that is gone ends the call as cancelled.
ChatEndpoints chatOf(const QPointer<PalvineClient>& client)
{
    ensureAlive(client);
    return client->chat();
}

QCoro::Task<QList<ChatMessage>> endedCallMessages(QCoro::Task<ChatCallEnd> ending)
{
    ChatCallEnd ended = co_await std::move(ending);
    co_return std::move(ended.messages);
}

// The reason must fit the mark's polarity; a cleared mark takes its reason as given.
std::optional<QString> fittingReason(const std::optional<QString>& value, const std::optional<QString>& reason)
{
    return value ? ChatFeedbackMark::feedbackReasonFor(*value, reason) : reason;
}

} // namespace

NativeChatBAdapter::NativeChatBAdapter(PalvineClient& client) : m_client(&client) {}

QCoro::Task<ChatRegenerateResponse> NativeChatBAdapter::regenerate(QString petID, QString messageID)
{
    return chatOf(m_client).regenerateReply(std::move(petID), std::move(messageID));
}

QCoro::Task<ChatRegenerateResponse> NativeChatBAdapter::selectVersion(QString petID, QString messageID, qint64 version)
{
    return chatOf(m_client).regenerateReply(std::move(petID), std::move(messageID), version);
}

QCoro::Task<CompanionMemory> NativeChatBAdapter::pin(QString petID, ChatMessage message)
{
    return chatOf(m_client).pinMemory(std::move(petID), message.id);
}

QCoro::Task<void> NativeChatBAdapter::deleteMemory(QString petID, QString memoryID)
{
    ensureAlive(m_client);
    return m_client->chatHistory().deleteMemory(std::move(petID), std::move(memoryID));
}

QCoro::Task<CompanionMemory> NativeChatBAdapter::reviseMemory(QString petID, QString content, CompanionMemory memory,
                                                              bool confirm)
{
    return chatOf(m_client).reviseMemory(std::move(petID), std::move(memory), std::move(content), confirm);
}

QCoro::Task<std::optional<ChatFeedbackMark>> NativeChatBAdapter::feedback(QString petID, QString messageID,
                                                                          std::optional<QString> value,
                                                                          std::optional<QString> reason)
{
    std::optional<QString> kept = fittingReason(value, reason);
    return chatOf(m_client).sendFeedback(std::move(petID), std::move(messageID), std::move(value), std::move(kept));
}

QCoro::Task<void> NativeChatBAdapter::setReplyLength(QString petID, NativeReplyLength length)
{
    return chatOf(m_client).setReplyLength(std::move(petID), wireLength(length));
}

QCoro::Task<ChatTopicsResponse> NativeChatBAdapter::topics(QString petID, ChatTopicAction action,
                                                           std::optional<QString> topicID)
{
    return chatOf(m_client).topics(std::move(petID), action, std::move(topicID));
}

QCoro::Task<ChatCallStart> NativeChatBAdapter::startCall(QString petID)
{
    return chatOf(m_client).startCall(std::move(petID));
}

QCoro::Task<ChatCallStart> NativeChatBAdapter::startCall(QString petID, QString mode)
{
    return chatOf(m_client).startCall(std::move(petID), std::move(mode));
}

QCoro::Task<QList<ChatMessage>> NativeChatBAdapter::endCall(QString petID, QString callID)
{
    return endedCallMessages(chatOf(m_client).endCall(std::move(petID), std::move(callID)));
}

} // namespace palvine
