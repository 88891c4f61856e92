#pragma once

#include "PalvineModels/Chat/ChatCallStart.h"
#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/ChatRegenerateResponse.h"
#include "PalvineModels/Chat/ChatTopicsRequest.h"
#include "PalvineModels/Chat/ChatTopicsResponse.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Chat/NativeReplyLength.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

// The chat extras' operations on the service: reply versions, pins and memories, marks, reply
// length, topics and calls. Every failure is thrown as the client threw it.
class NativeChatBService {
public:
    virtual ~NativeChatBService();

    virtual QCoro::Task<ChatRegenerateResponse> regenerate(QString petID, QString messageID) = 0;
    virtual QCoro::Task<ChatRegenerateResponse> selectVersion(QString petID, QString messageID, qint64 version) = 0;
    virtual QCoro::Task<CompanionMemory> pin(QString petID, ChatMessage message) = 0;
    virtual QCoro::Task<void> deleteMemory(QString petID, QString memoryID) = 0;
    virtual QCoro::Task<CompanionMemory> reviseMemory(QString petID, QString content, CompanionMemory memory,
                                                      bool confirm) = 0;
    virtual QCoro::Task<std::optional<ChatFeedbackMark>>
    feedback(QString petID, QString messageID, std::optional<QString> value, std::optional<QString> reason) = 0;
    virtual QCoro::Task<void> setReplyLength(QString petID, NativeReplyLength length) = 0;
    virtual QCoro::Task<ChatTopicsResponse> topics(QString petID, ChatTopicAction action,
                                                   std::optional<QString> topicID) = 0;
    virtual QCoro::Task<ChatCallStart> startCall(QString petID) = 0;
    virtual QCoro::Task<ChatCallStart> startCall(QString petID, QString mode) = 0;
    virtual QCoro::Task<QList<ChatMessage>> endCall(QString petID, QString callID) = 0;
};

} // namespace palvine
