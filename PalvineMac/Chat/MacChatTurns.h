#pragma once

#include "PalvineKit/Chat/ChatTurnEngine.h"
#include "PalvineKit/Chat/NativeChatBState.h"
#include "PalvineKit/Chat/NativeChatLatencyTurn.h"
#include "PalvineKit/Chat/NativeChatPacer.h"
#include "PalvineMac/Chat/MacReplyFollowUp.h"
#include "Platform/Async/Clock.h"

#include <QObject>

#include <map>
#include <memory>

namespace palvine {

class MacAppModel;

// The application's chat turns: sends one turn for the open companion, streams its reply into the
// model, keeps a failed turn for a retry with the same request, stops a reply at once, and keeps the
// reply pacer and the chat state of each signed-in user and companion. Owned by the application model,
// whose conversation fields it writes.
class MacChatTurns : public QObject, private ChatTurnOwner {
    Q_OBJECT
public:
    explicit MacChatTurns(MacAppModel& model, std::shared_ptr<Clock> clock = Clock::shared());
    ~MacChatTurns() override;

    NativeChatPacer& pacer() { return m_pacer; }
    // What the companion's body does after the latest reply.
    MacReplyFollowUp& followUp() { return *m_followUp; }
    // The chat state of the signed-in user and the open companion, made and configured on first use;
    // none without both.
    NativeChatBState* currentChatBState();
    // The reply is to be spoken: sound is on, or a voice conversation holds the voice.
    bool wantsVoiceReply() const;

    // True when the turn completed and is still the current one.
    QCoro::Task<bool> send(QString text, std::optional<NativeChatPhoto> photo = std::nullopt, bool spoken = false,
                           std::optional<NativeAgentTurnRequest> request = std::nullopt);
    // Sends a kept turn again with its own request; the turn stays kept unless the send is accepted.
    QCoro::Task<bool> retry(QUuid failedTurn);
    // Stops the running turn at once: its stream is cancelled and nothing of it applies any more.
    void stop();

    // Hands one event to the companion's engine and applies its answer (state, affection); none when
    // nothing was dispatched, the answer is unusable or the companion changed meanwhile. Never throws.
    QCoro::Task<std::optional<JSONValue::Object>> sendEngineEvent(JSONValue event);

    // Forgets every chat state and what the latest reply asked for: the account is leaving.
    void forgetAccount();

    // What the latest reply asked for: the crisis notice, the suggested next lines, listening mode.
    bool crisisOpen() const;
    void closeCrisis();
    const QStringList& suggestedReplies() const;
    bool listening() const { return m_listening; }

private:
    // The turn's owner side.
    PalvineClient* turnClient() const override;
    std::optional<QString> turnCompanionID() const override;
    QUuid turnGeneration() const override;
    bool turnSending() const override;
    void beginTurn(const QString& text) override;
    QCoro::Task<void> waitForEngineState(CancellationToken token) override;
    QCoro::Task<void> noteInteraction(CancellationToken token) override;
    JSONValue::Object turnSnapshot() const override;
    void applyTurnEvent(const ChatEvent& event, const ChatTurnState& turn) override;
    void completeTurn(const ChatTurnState& turn, const ChatMessage& userMessage) override;
    void setConversation(QList<ChatMessage> messages) override;
    void noteHistoryUnavailable() override;
    void keepFailedTurn(NativeFailedChatTurn turn) override;
    const QList<NativeFailedChatTurn>& failedTurnList() const override;
    std::optional<NativeFailedChatTurn> takeFailedTurn(QUuid id) override;
    void finishSend(QUuid generation, QUuid sendID) override;

    void applyReply(const ChatReply& reply);
    // The reply's change of affection, told to the engine without waiting for it.
    void sendAffect(const ChatReply& reply);
    // Marks the day as one the user chatted on; a mark that could not be stored says so while the
    // same companion is open.
    QCoro::Task<void> markChatDay(QString petID, qint64 epoch, qint64 selectionEpoch);
    void startLatency(bool photo, bool spoken);
    void finishLatency(bool cancelled);

    MacAppModel& m_model;
    std::shared_ptr<Clock> m_clock;
    NativeChatPacer m_pacer;
    std::map<QString, std::unique_ptr<NativeChatBState>> m_chatStates;
    std::unique_ptr<NativeChatLatencyTurn> m_latency;
    bool m_listening = false;
    ChatTurnEngine m_engine{*this};
    std::unique_ptr<MacReplyFollowUp> m_followUp;
};

} // namespace palvine
