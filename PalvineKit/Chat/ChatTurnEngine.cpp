#include "PalvineKit/Chat/ChatTurnEngine.h"

#include "PalvineKit/Companion/FailureText.h"
#include "PalvineModels/Agent/AgentTurnOptions.h"
#include "PalvineModels/ChatFailures/NativeChatFailure.h"
#include "PalvineModels/ChatSend/NativeChatDeadline.h"
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Log.h"

#include <functional>

namespace palvine {

PALVINE_LOG_CATEGORY(logChatTurn, "com.palvine.app", "ChatSend")

ChatTurnOwner::~ChatTurnOwner() = default;

QCoro::Task<void> ChatTurnOwner::waitForEngineState(CancellationToken token)
{
    token.checkCancelled();
    co_return;
}

namespace {

ChatMessage userMessage(const QString& id, const QString& text)
{
    ChatMessage message;
    message.id = id;
    message.role = QStringLiteral("user");
    message.content = text;
    return message;
}

QString engineStage()
{
    return QStringLiteral("engine_dispatch");
}
QString readyStage()
{
    return QStringLiteral("engine_ready");
}
Clock::Duration interactTimeout()
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::seconds(10));
}

NativeAgentTurnRequest newRequest(const ChatTurnEngine::Turn& turn, const JSONValue::Object& snapshot)
{
    return NativeAgentTurnRequest(QUuid::createUuid(), turn.text, turn.speak, JSONValue(snapshot), turn.photo,
                                  turn.spoken, AgentTurnOptions());
}

} // namespace

ChatTurnEngine::ChatTurnEngine(ChatTurnOwner& owner) : m_owner(owner) {}

ChatTurnEngine::~ChatTurnEngine()
{
    *m_alive = false;
    if (m_sendTask)
        m_sendTask->cancel();
}

bool ChatTurnEngine::isCurrent(QUuid generation, QUuid sendID, const CancellationToken& token) const
{
    return m_owner.turnGeneration() == generation && m_sendTaskID == sendID && !token.isCancelled();
}

void ChatTurnEngine::abandon()
{
    m_sendTaskID = QUuid::createUuid();
    if (m_sendTask) {
        m_sendTask->cancel();
        m_sendTask.reset();
    }
}

QCoro::Task<bool> ChatTurnEngine::send(Turn turn, CancellationToken caller)
{
    if (m_sendTask || caller.isCancelled())
        co_return false;
    const std::shared_ptr<bool> alive = m_alive;
    const QUuid sendID = QUuid::createUuid();
    m_sendTaskID = sendID;
    m_sendTask.emplace();
    CancellationSource source = *m_sendTask;
    const CancellationCallback forward = caller.onCancel([source]() mutable { source.cancel(); });
    m_running = true;
    const bool value = co_await runTurn(std::move(turn), sendID, source.token());
    if (!*alive)
        co_return false;
    if (m_sendTaskID == sendID) {
        m_sendTask.reset();
        m_running = false;
    }
    co_return value&& m_sendTaskID == sendID && !caller.isCancelled();
}

QCoro::Task<bool> ChatTurnEngine::retry(QUuid failedTurn, bool speak, CancellationToken caller)
{
    if (m_owner.turnSending())
        co_return false;
    std::optional<NativeFailedChatTurn> found;
    for (const NativeFailedChatTurn& candidate : m_owner.failedTurnList()) {
        if (candidate.id == failedTurn) {
            found = candidate;
            break;
        }
    }
    if (!found || found->failure.kind() == NativeChatFailure::Case::held)
        co_return false;
    // The failed turn leaves the list only for a send that will be accepted: these are the send's own
    // refusals, tested with nothing in between.
    if (m_sendTask || caller.isCancelled() || !m_owner.turnCompanionID())
        co_return false;
    m_owner.takeFailedTurn(failedTurn);
    Turn turn;
    turn.text = found->text;
    turn.speak = speak;
    turn.photo = found->photo;
    turn.request = found->agentRequest;
    const bool sent = co_await send(std::move(turn), std::move(caller));
    co_return sent;
}

QCoro::Task<bool> ChatTurnEngine::runTurn(Turn turn, QUuid sendID, CancellationToken token)
{
    const std::shared_ptr<bool> alive = m_alive;
    const QUuid generation = m_owner.turnGeneration();
    const std::optional<QString> companion = m_owner.turnCompanionID();
    if (!companion || m_owner.turnSending() || token.isCancelled())
        co_return false;
    m_owner.beginTurn(turn.text);
    if (!isCurrent(generation, sendID, token)) {
        m_owner.finishSend(generation, sendID);
        co_return false;
    }

    ChatTurnState state;
    const QString turnID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const ChatMessage user = userMessage(turnID, turn.text);
    std::optional<NativeAgentTurnRequest> request = turn.request;
    PalvineClient* client = m_owner.turnClient();
    std::exception_ptr failure;
    bool stale = false;
    try {
        ChatTurnOwner* owner = &m_owner;
        const std::function<QCoro::Task<void>(CancellationToken)> ready = [owner](CancellationToken inner) {
            return owner->waitForEngineState(inner);
        };
        co_await NativeChatDeadline::run<void>(readyStage(), interactTimeout(), ready, token);
        if (!*alive)
            co_return false;
        if (!isCurrent(generation, sendID, token))
            throw CancellationError();
        const std::function<QCoro::Task<void>(CancellationToken)> interact = [owner](CancellationToken inner) {
            return owner->noteInteraction(inner);
        };
        co_await NativeChatDeadline::run<void>(engineStage(), interactTimeout(), interact, token);
        if (!*alive)
            co_return false;
        if (!isCurrent(generation, sendID, token)) {
            stale = true;
        } else {
            const JSONValue::Object snapshot = m_owner.turnSnapshot();
            if (!request)
                request.emplace(newRequest(turn, snapshot));
            ChatEventStream stream = client->chat().stream(*companion, turn.text, turn.speak, JSONValue(snapshot),
                                                           turn.photo, turn.spoken, request);
            while (true) {
                auto next = stream.next();
                std::optional<ChatEvent> event = co_await std::move(next);
                if (!*alive)
                    co_return false;
                if (!event)
                    break;
                if (!isCurrent(generation, sendID, token)) {
                    stream.cancel();
                    stale = true;
                    break;
                }
                const bool completes = event->kind() == ChatEvent::Case::complete && !state.isComplete();
                state.consume(*event);
                m_owner.applyTurnEvent(*event, state);
                if (completes)
                    m_owner.completeTurn(state, user);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return false;
    if (stale || !isCurrent(generation, sendID, token) || (failure && isSilentCancellation(failure))) {
        m_owner.finishSend(generation, sendID);
        co_return false;
    }
    if (state.isComplete()) {
        // A stream that fails after its complete reply still ends as a completed turn.
        const bool done = co_await refreshHistory(*companion, state, generation, sendID, token);
        co_return done;
    }
    const NativeChatFailure reason = failure ? NativeChatFailure::classify(failure) : NativeChatFailure::unsent();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            qCWarning(logChatTurn) << "chat_turn_failed error=" << error.what();
        } catch (...) {
            qCWarning(logChatTurn) << "chat_turn_failed";
        }
    } else {
        qCWarning(logChatTurn) << "chat_turn_incomplete";
    }
    m_owner.keepFailedTurn(NativeFailedChatTurn(turn.text, turn.photo, reason, request));
    m_owner.finishSend(generation, sendID);
    co_return false;
}

QCoro::Task<bool> ChatTurnEngine::refreshHistory(QString companionID, ChatTurnState state, QUuid generation,
                                                 QUuid sendID, CancellationToken token)
{
    const std::shared_ptr<bool> alive = m_alive;
    PalvineClient* client = m_owner.turnClient();
    bool result = false;
    try {
        QList<ChatMessage> history = co_await client->chatHistory().messages(companionID);
        if (!*alive)
            co_return false;
        result = isCurrent(generation, sendID, token);
        if (result)
            m_owner.setConversation(state.merging(history));
    } catch (...) {
        if (!*alive)
            co_return false;
        result = isCurrent(generation, sendID, token);
        if (result)
            m_owner.noteHistoryUnavailable();
    }
    m_owner.finishSend(generation, sendID);
    co_return result;
}

} // namespace palvine
