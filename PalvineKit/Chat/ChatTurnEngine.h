#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"
#include "PalvineModels/ChatTurn/ChatTurnState.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;

// What a chat turn reads and writes of the model that owns it: the companion session of a feature
// view, or the application model. The engine runs the turn; the owner keeps the fields.
class ChatTurnOwner {
public:
    virtual ~ChatTurnOwner();

    virtual PalvineClient* turnClient() const = 0;
    // The opened companion; absent when none is open.
    virtual std::optional<QString> turnCompanionID() const = 0;
    // The opening the turn belongs to: a turn ends as stale once it changes.
    virtual QUuid turnGeneration() const = 0;
    virtual bool turnSending() const = 0;
    // Resets the chat state for a new turn: sending on, the text pending, error and reply notices cleared.
    virtual void beginTurn(const QString& text) = 0;
    // Waits until the companion's engine has a state; an owner that always has one answers at once.
    virtual QCoro::Task<void> waitForEngineState(CancellationToken token);
    // Tells the companion's engine that the user interacts; throws its failure.
    virtual QCoro::Task<void> noteInteraction(CancellationToken token) = 0;
    // The context sent with the turn; throws PalvineError::invalidResponse without an engine state.
    virtual JSONValue::Object turnSnapshot() const = 0;
    // One event of the reply stream, already folded into `turn`.
    virtual void applyTurnEvent(const ChatEvent& event, const ChatTurnState& turn) = 0;
    // A complete reply: the user's message and the companion's message join the conversation.
    virtual void completeTurn(const ChatTurnState& turn, const ChatMessage& userMessage) = 0;
    // The conversation reloaded after a reply, with the turn merged in.
    virtual void setConversation(QList<ChatMessage> messages) = 0;
    virtual void noteHistoryUnavailable() = 0;
    // A turn that failed is kept for a retry, and its note shown.
    virtual void keepFailedTurn(NativeFailedChatTurn turn) = 0;
    virtual const QList<NativeFailedChatTurn>& failedTurnList() const = 0;
    // Removes and answers the failed turn with this identifier.
    virtual std::optional<NativeFailedChatTurn> takeFailedTurn(QUuid id) = 0;
    // Ends the send's busy state while the turn is still the current one.
    virtual void finishSend(QUuid generation, QUuid sendID) = 0;
};

// The one chat turn: sends the user's text, folds the streamed reply, completes or keeps the turn for
// a retry. At most one turn runs; a reset or a new opening makes a running turn stale, and a stale
// turn applies nothing more.
class ChatTurnEngine {
public:
    explicit ChatTurnEngine(ChatTurnOwner& owner);
    ~ChatTurnEngine();

    struct Turn {
        QString text;
        bool speak = false;
        std::optional<NativeChatPhoto> photo;
        bool spoken = false;
        std::optional<JSONValue> quote;
        // A request built before (a retry); none builds a new one.
        std::optional<NativeAgentTurnRequest> request;
    };

    // True when the turn completed and is still current when it returns.
    QCoro::Task<bool> send(Turn turn, CancellationToken caller = {});
    // Sends a failed turn again with its request; false when sending, unknown or not retryable.
    QCoro::Task<bool> retry(QUuid failedTurn, bool speak, CancellationToken caller = {});
    // Makes the running turn stale and stops it.
    void abandon();

    QUuid sendTaskID() const { return m_sendTaskID; }
    bool isRunning() const { return m_running; }

private:
    QCoro::Task<bool> runTurn(Turn turn, QUuid sendID, CancellationToken token);
    QCoro::Task<bool> refreshHistory(QString companionID, ChatTurnState state, QUuid generation, QUuid sendID,
                                     CancellationToken token);
    bool isCurrent(QUuid generation, QUuid sendID, const CancellationToken& token) const;

    ChatTurnOwner& m_owner;
    QUuid m_sendTaskID = QUuid::createUuid();
    std::optional<CancellationSource> m_sendTask;
    bool m_running = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace palvine
