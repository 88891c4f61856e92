#pragma once

#include "PalvineKit/Chat/NativeChatBService.h"

#include <QPointer>

namespace palvine {

class PalvineClient;

// The chat extras over the service client: each operation is one client call, its result and its
// failure passed on unchanged. Holds the client weakly: a call after the client is gone ends as cancelled.
class NativeChatBAdapter final : public NativeChatBService {
public:
    explicit NativeChatBAdapter(PalvineClient& client);

    QCoro::Task<ChatRegenerateResponse> regenerate(QString petID, QString messageID) override;
    QCoro::Task<ChatRegenerateResponse> selectVersion(QString petID, QString messageID, qint64 version) override;
    QCoro::Task<CompanionMemory> pin(QString petID, ChatMessage message) override;
    QCoro::Task<void> deleteMemory(QString petID, QString memoryID) override;
    QCoro::Task<CompanionMemory> reviseMemory(QString petID, QString content, CompanionMemory memory,
                                              bool confirm) override;
    QCoro::Task<std::optional<ChatFeedbackMark>>
    feedback(QString petID, QString messageID, std::optional<QString> value, std::optional<QString> reason) override;
    QCoro::Task<void> setReplyLength(QString petID, NativeReplyLength length) override;
    QCoro::Task<ChatTopicsResponse> topics(QString petID, ChatTopicAction action,
                                           std::optional<QString> topicID) override;
    QCoro::Task<ChatCallStart> startCall(QString petID) override;
    QCoro::Task<ChatCallStart> startCall(QString petID, QString mode) override;
    QCoro::Task<QList<ChatMessage>> endCall(QString petID, QString callID) override;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
