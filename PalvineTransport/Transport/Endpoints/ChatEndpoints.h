#pragma once

#include "PalvineModels/Chat/ChatCallStart.h"
#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatRegenerateResponse.h"
#include "PalvineModels/Chat/ChatReplyLengthRequest.h"
#include "PalvineModels/Chat/ChatTopicsRequest.h"
#include "PalvineModels/Chat/ChatTopicsResponse.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/ChatEventStream.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The chat of one companion: the streamed turn and the extras around it (reply versions, pinned and
// revised memories, reply length, topics, moment openers, calls, reports and feedback). Got from
// `client.chat()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class ChatEndpoints {
public:
    explicit ChatEndpoints(PalvineClient& client) : m_client(&client) {}

    // Throws PalvineError::invalidResponse unless `identifier` is 1 to 128 ASCII letters, digits, "_", ":" or "-".
    static QString checkedID(const QString& identifier);

    // Sends one chat turn; the stream yields the reply's events as they arrive. Dropping the stream
    // cancels the work.
    ChatEventStream stream(QString petID, QString text, bool speak, JSONValue snapshot,
                           std::optional<NativeChatPhoto> photo, bool spoken,
                           std::optional<NativeAgentTurnRequest> turn) const;

    // `version` picks one of the reply's versions (0 to 2) instead of writing a new one.
    QCoro::Task<ChatRegenerateResponse> regenerateReply(QString companionID, QString messageID,
                                                        std::optional<qint64> version = {},
                                                        CancellationToken token = {}) const;
    QCoro::Task<CompanionMemory> pinMemory(QString companionID, QString messageID, CancellationToken token = {}) const;
    // Keeps a pinned memory when confirming, else revises its content for the subject and revision of its evidence.
    QCoro::Task<CompanionMemory> reviseMemory(QString companionID, CompanionMemory memory, QString content,
                                              bool confirm, CancellationToken token = {}) const;
    QCoro::Task<void> setReplyLength(QString companionID, ChatReplyLength length, CancellationToken token = {}) const;
    // `dismiss` and `pick` need the topic; the other actions never send one.
    QCoro::Task<ChatTopicsResponse> topics(QString companionID, ChatTopicAction action,
                                           std::optional<QString> topicID = {}, CancellationToken token = {}) const;
    // The companion's opening line about a moment ({"kind": "moment", "id": ...}), as the service wrote it.
    QCoro::Task<QString> momentOpener(QString companionID, JSONValue moment, CancellationToken token = {}) const;
    QCoro::Task<ChatCallStart> startCall(QString companionID, std::optional<QString> mode = {},
                                         CancellationToken token = {}) const;
    QCoro::Task<ChatCallEnd> endCall(QString companionID, QString callID, CancellationToken token = {}) const;
    // An empty note is left out; a long one is cut to 500 characters.
    QCoro::Task<void> reportMessage(QString companionID, QString messageID, QString reason, QString note,
                                    CancellationToken token = {}) const;
    // Without a mark the rating is cleared. Answers the rating the service now holds.
    QCoro::Task<std::optional<ChatFeedbackMark>> sendFeedback(QString companionID, QString messageID,
                                                              std::optional<ChatFeedbackMark> mark,
                                                              CancellationToken token = {}) const;
    // The same with the value and reason apart: without a value the rating is cleared and the reason
    // goes as given.
    QCoro::Task<std::optional<ChatFeedbackMark>> sendFeedback(QString companionID, QString messageID,
                                                              std::optional<QString> value,
                                                              std::optional<QString> reason,
                                                              CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
