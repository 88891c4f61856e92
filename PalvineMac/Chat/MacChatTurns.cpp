#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"

#include "PalvineKit/Chat/NativeChatBAdapter.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Log.h"
#include "Platform/ObservableValue.h"

#include <QDateTime>

#include <QPointer>
#include <chrono>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logMacChat, "com.palvine.app", "ChatSend")

QCoro::Task<void> interacting(QPointer<MacChatTurns> self, JSONValue event, CancellationToken token)
{
    token.checkCancelled();
    if (!self)
        throw CancellationError();
    co_await self->sendEngineEvent(std::move(event));
    token.checkCancelled();
}

JSONValue nowEvent(const char* type)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("type"), JSONValue(QString::fromLatin1(type))},
                                       {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))}});
}

} // namespace

MacChatTurns::MacChatTurns(MacAppModel& model, std::shared_ptr<Clock> clock)
    : m_model(model), m_clock(std::move(clock)), m_pacer(m_clock),
      m_followUp(std::make_unique<MacReplyFollowUp>(model, m_clock))
{
    connect(&m_pacer, &NativeChatPacer::changed, &m_model, &MacAppModel::changed);
    connect(m_followUp.get(), &MacReplyFollowUp::changed, &m_model, &MacAppModel::changed);
}

MacChatTurns::~MacChatTurns() = default;

bool MacChatTurns::wantsVoiceReply() const
{
    return m_model.soundOutputAllowed();
}

NativeChatBState* MacChatTurns::currentChatBState()
{
    if (!m_model.m_user || !m_model.m_detail)
        return nullptr;
    const QString companion = m_model.m_detail->pet.id;
    const QString key = m_model.m_user->id + u'/' + companion;
    auto found = m_chatStates.find(key);
    if (found != m_chatStates.end())
        return found->second.get();
    auto state = std::make_unique<NativeChatBState>(m_clock);
    connect(state.get(), &NativeChatBState::changed, &m_model, &MacAppModel::changed);
    const QString user = m_model.m_user->id;
    const QPointer<MacAppModel> model(&m_model);
    // Rebuilt messages replace the conversation's by identifier while the same user and companion are open.
    NativeChatBState::MessagesHandler upsert = [model, user, companion](QList<ChatMessage> rebuilt) {
        if (!model || !model->m_user || model->m_user->id != user || !model->m_detail ||
            model->m_detail->pet.id != companion)
            return;
        QList<ChatMessage> messages = model->m_messages;
        for (ChatMessage& message : rebuilt) {
            auto same = std::find_if(messages.begin(), messages.end(),
                                     [&](const ChatMessage& held) { return held.id == message.id; });
            if (same != messages.end())
                *same = std::move(message);
            else
                messages.append(std::move(message));
        }
        model->setMessages(std::move(messages));
    };
    const bool memorial = m_model.selectedCompanionIsMemorial();
    state->configure(companion, memorial, NativeChatBCapabilities{},
                     std::make_shared<NativeChatBAdapter>(m_model.client()), std::move(upsert));
    NativeChatBState* made = state.get();
    m_chatStates.emplace(key, std::move(state));
    return made;
}

void MacChatTurns::startLatency(bool photo, bool spoken)
{
    finishLatency(true);
    m_latency =
        std::make_unique<NativeChatLatencyTurn>(photo, spoken, [clock = m_clock] { return clock->monotonicNow(); });
    m_latency->noteSession(m_model.client().auth());
}

void MacChatTurns::finishLatency(bool cancelled)
{
    if (!m_latency)
        return;
    m_latency->finish(&m_model.client(), cancelled);
    m_latency.reset();
}

QCoro::Task<bool> MacChatTurns::send(QString text, std::optional<NativeChatPhoto> photo, bool spoken,
                                     std::optional<NativeAgentTurnRequest> request)
{
    // The person spoke: what the companion was saying on its own ends, even when the send is refused.
    if (m_model.m_roomEngine) {
        RoomEngine& engine = *m_model.m_roomEngine;
        engine.cancelDesktopReminderVoice();
        engine.welcomeVoice().cancel();
        engine.cancelOpeningGreeting();
    }
    m_model.assign(m_model.m_hasSpoken, true);
    m_model.assign(m_model.m_welcomeLine, std::optional<QString>());
    if (!m_model.m_detail || !m_model.m_authenticated || m_model.m_sending)
        co_return false;
    startLatency(photo.has_value(), spoken);
    if (m_latency)
        m_latency->notePath(request);
    ChatTurnEngine::Turn turn;
    turn.text = std::move(text);
    turn.speak = !photo && wantsVoiceReply();
    turn.photo = std::move(photo);
    turn.spoken = spoken;
    turn.request = std::move(request);
    QCoro::Task<bool> sending = m_engine.send(std::move(turn));
    const bool sent = co_await std::move(sending);
    co_return sent;
}

QCoro::Task<bool> MacChatTurns::retry(QUuid failedTurn)
{
    if (!m_model.m_detail || !m_model.m_authenticated || m_model.m_sending)
        co_return false;
    QCoro::Task<bool> retrying = m_engine.retry(failedTurn, wantsVoiceReply());
    const bool sent = co_await std::move(retrying);
    co_return sent;
}

void MacChatTurns::stop()
{
    m_followUp->cancel();
    m_engine.abandon();
    finishLatency(true);
}

PalvineClient* MacChatTurns::turnClient() const
{
    return &m_model.client();
}

std::optional<QString> MacChatTurns::turnCompanionID() const
{
    return m_model.m_detail ? std::optional<QString>(m_model.m_detail->pet.id) : std::nullopt;
}

QUuid MacChatTurns::turnGeneration() const
{
    // The opening and the selection a turn belongs to, as one identity.
    return QUuid::createUuidV5(QUuid(), QStringLiteral("%1/%2").arg(m_model.m_epoch).arg(m_model.m_selectionEpoch));
}

bool MacChatTurns::turnSending() const
{
    return m_model.m_sending;
}

void MacChatTurns::beginTurn(const QString& text)
{
    if (!m_latency)
        startLatency(false, false);
    m_pacer.showAll();
    if (NativeChatBState* state = currentChatBState()) {
        state->clearFirstMeeting();
        state->sync(m_model.m_messages, true);
    }
    m_model.roomEngine().silenceLines();
    m_followUp->cancel();
    m_followUp->clearReactionNotice();
    m_model.assign(m_model.m_sendEpoch, m_model.m_sendEpoch + 1);
    m_model.assign(m_model.m_sending, true);
    m_model.assign(m_model.m_pendingText, std::optional<QString>(text));
    m_model.assign(m_model.m_streamingReply, QString());
    m_model.setError(std::nullopt);
    qCInfo(logMacChat).noquote() << QStringLiteral("send=%1 stage=chat_stream").arg(m_model.m_sendEpoch);
}

QCoro::Task<void> MacChatTurns::waitForEngineState(CancellationToken token)
{
    const QPointer<MacChatTurns> self(this);
    const auto step = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(40));
    const std::shared_ptr<Clock> clock = m_clock;
    while (true) {
        token.checkCancelled();
        if (!self)
            throw CancellationError();
        if (m_model.m_engineState)
            co_return;
        // A notice already showing means the engine is not coming: the turn fails rather than waits.
        if (m_model.m_error)
            throw PalvineError::invalidResponse();
        co_await clock->sleep(step, token);
    }
}

QCoro::Task<void> MacChatTurns::noteInteraction(CancellationToken token)
{
    return interacting(QPointer<MacChatTurns>(this), nowEvent("interact"), std::move(token));
}

QCoro::Task<std::optional<JSONValue::Object>> MacChatTurns::sendEngineEvent(JSONValue event)
{
    if (!m_model.m_engineState)
        co_return std::nullopt;
    const QPointer<MacAppModel> model(&m_model);
    const QString engineID = m_model.m_engineID;
    const auto unavailable = [&] {
        if (model && model->m_engineID == engineID)
            model->setError(NativeCopy::text(QString::fromLatin1("shell.companion_interactions_are_unavailable"),
                                             NativeCopy::locale()));
    };
    const QSet<QString> ready = m_model.m_playback ? m_model.m_playback->readyKinds() : QSet<QString>();
    QString payload;
    try {
        payload =
            JSONValue(JSONValue::Object{{QString::fromLatin1("id"), JSONValue(engineID)},
                                        {QString::fromLatin1("event"), event},
                                        {QString::fromLatin1("loadedKinds"), MacAppModel::jsonStringArray(ready)}})
                .jsonString();
    } catch (...) {
        unavailable();
        co_return std::nullopt;
    }
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    QString answerText;
    try {
        answerText = co_await engine->call(QString::fromLatin1("dispatch"), payload);
    } catch (...) {
        if (!isCancellation(std::current_exception()))
            unavailable();
        co_return std::nullopt;
    }
    if (!model || model->m_engineID != engineID)
        co_return std::nullopt;
    const std::optional<JSONValue> answer = JSONValue::decodeIfValid(answerText.toUtf8());
    if (!answer) {
        unavailable();
        co_return std::nullopt;
    }
    if (answer->kind() != JSONValue::Kind::object)
        co_return std::nullopt;
    const JSONValue::Object fields = answer->object();
    const JSONValue state = (*answer)["state"];
    model->assign(model->m_engineState, state.isNull() ? std::optional<JSONValue>() : std::optional<JSONValue>(state));
    const JSONValue delta = (*answer)["affectionDelta"];
    const JSONValue affection = state["affection"];
    const std::shared_ptr<StateWriteCoordinator> writer = model->m_writer;
    if (delta.kind() == JSONValue::Kind::number && delta.number() != 0 && !affection.isNull() && writer) {
        JSONValue::Object body{{QString::fromLatin1("affection"), affection}};
        try {
            co_await writer->write(std::move(body));
        } catch (...) {
            // The writer reports its own failures; the dispatch still answers.
        }
    }
    if (!model || model->m_engineID != engineID)
        co_return std::nullopt;
    co_return fields;
}

JSONValue::Object MacChatTurns::turnSnapshot() const
{
    const std::optional<JSONValue>& engineState = m_model.m_engineState;
    if (!engineState || engineState->kind() != JSONValue::Kind::object || !m_model.m_detail)
        throw PalvineError::invalidResponse();
    const JSONValue::Object state = engineState->object();
    const QDateTime now = QDateTime::currentDateTime();
    const CompanionSummary& pet = m_model.m_detail->pet;
    return {
        {QStringLiteral("mood"), state.value(QStringLiteral("mood"))},
        {QStringLiteral("affection"), state.value(QStringLiteral("affection"))},
        {QStringLiteral("energy"), state.value(QStringLiteral("energy"))},
        {QStringLiteral("scene_id"), JSONValue(pet.sceneId)},
        {QStringLiteral("hour"), JSONValue(now.time().hour())},
        {QStringLiteral("day_count"), JSONValue(std::max<qint64>(pet.dayCount, 1))},
        {QStringLiteral("locale"), JSONValue(NativeCopy::locale())},
        {QStringLiteral("tz_offset_minutes"), JSONValue(qint64(now.offsetFromUtc() / 60))},
    };
}

void MacChatTurns::applyTurnEvent(const ChatEvent& event, const ChatTurnState&)
{
    switch (event.kind()) {
    case ChatEvent::Case::delta:
        if (const QString* text = event.text()) {
            const QString streamed = m_model.m_streamingReply + *text;
            m_model.assign(m_model.m_streamingReply, streamed);
            if (m_latency)
                m_latency->markFirstVisible(*text);
        }
        break;
    case ChatEvent::Case::opened:
        m_model.assign(m_model.m_streamingReply, QString());
        break;
    case ChatEvent::Case::audioAbort:
        m_model.assign(m_model.m_streamingReply, QString());
        if (m_model.m_playback)
            m_model.m_playback->stopSpeaking();
        break;
    case ChatEvent::Case::reply:
        if (const ChatReply* reply = event.chatReply()) {
            if (m_latency)
                m_latency->noteMessageID(*reply);
            applyReply(*reply);
            sendAffect(*reply);
        }
        break;
    default:
        break;
    }
}

void MacChatTurns::applyReply(const ChatReply& reply)
{
    if (reply.say == QLatin1String("lines.safety.crisis"))
        m_model.assign(m_model.m_crisisOpen, true);
    m_model.assign(m_model.m_suggestedReplies, reply.suggestedReplies);
    if (setIfDifferent(m_listening, reply.listening.value_or(false)))
        emit m_model.changed();
    if (reply.source == QStringLiteral("llm") && m_model.m_detail)
        markChatDay(m_model.m_detail->pet.id, m_model.m_epoch, m_model.m_selectionEpoch);
}

void MacChatTurns::sendAffect(const ChatReply& reply)
{
    JSONValue event(JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("affect"))},
                                      {QStringLiteral("delta"), JSONValue(double(reply.affectDelta))},
                                      {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))}});
    sendEngineEvent(std::move(event));
}

QCoro::Task<void> MacChatTurns::markChatDay(QString petID, qint64 epoch, qint64 selectionEpoch)
{
    const QPointer<MacAppModel> model(&m_model);
    const bool counts = m_model.m_bondAvailable && !m_model.selectedCompanionIsMemorial();
    const bool stored =
        co_await m_model.m_dayMarks.markDay(QString::fromLatin1("chat_day"), &m_model.client(), petID, counts);
    if (stored || !model || model->m_epoch != epoch || model->m_selectionEpoch != selectionEpoch)
        co_return;
    model->assign(model->m_error,
                  std::optional<QString>(NativeCopy::text(QString::fromLatin1("d.syncPending"), NativeCopy::locale())));
}

void MacChatTurns::forgetAccount()
{
    stop();
    m_chatStates.clear();
    m_pacer.reset();
    m_model.assign(m_model.m_crisisOpen, false);
    m_model.assign(m_model.m_suggestedReplies, QStringList());
    if (setIfDifferent(m_listening, false))
        emit m_model.changed();
}

bool MacChatTurns::crisisOpen() const
{
    return m_model.m_crisisOpen;
}

const QStringList& MacChatTurns::suggestedReplies() const
{
    return m_model.m_suggestedReplies;
}

void MacChatTurns::closeCrisis()
{
    m_model.assign(m_model.m_crisisOpen, false);
}

void MacChatTurns::completeTurn(const ChatTurnState& turn, const ChatMessage& userMessage)
{
    QList<ChatMessage> conversation = m_model.m_messages;
    conversation.append(userMessage);
    const QList<ChatMessage> merged = turn.merging(conversation);
    m_model.setMessages(merged);
    m_model.assign(m_model.m_pendingText, std::optional<QString>());
    m_model.assign(m_model.m_streamingReply, QString());
    if (const std::optional<ChatMessage> reply = turn.message())
        m_pacer.begin(*reply);
    if (NativeChatBState* state = currentChatBState()) {
        state->applyHistory(merged, std::nullopt, std::nullopt, turn.reply());
        if (turn.reply())
            state->update(turn.reply()->listening, turn.reply()->feel == QStringLiteral("sad"), std::nullopt);
    }
    if (turn.reply())
        applyReply(*turn.reply());
    // The station step-back needs the life script, which this model does not run: it is never asked.
    if (turn.reply()) {
        if (std::optional<NativeReplyBody::After> after = NativeReplyBody::after(*turn.reply(), false, std::nullopt))
            m_followUp->start(wantsVoiceReply(), std::move(*after));
    }
    if (m_latency) {
        m_latency->markComplete();
        if (turn.reply()) {
            m_latency->noteMessageID(*turn.reply());
            m_latency->markFirstVisible(turn.reply()->displayText(NativeCopy::locale()));
        }
        m_latency->outcome = NativeChatLatency::Outcome::ok;
    }
}

void MacChatTurns::setConversation(QList<ChatMessage> messages)
{
    m_model.setMessages(messages);
    if (NativeChatBState* state = currentChatBState())
        state->sync(messages, false);
}

void MacChatTurns::noteHistoryUnavailable()
{
    m_model.setError(
        NativeCopy::text(QStringLiteral("shell.reply_received_history_could_not_refresh"), NativeCopy::locale()));
}

void MacChatTurns::keepFailedTurn(NativeFailedChatTurn turn)
{
    // A reply that ended unfinished must not keep speaking.
    if (m_model.m_playback)
        m_model.m_playback->stopSpeaking();
    const QString note = turn.failure.note();
    QList<NativeFailedChatTurn> kept = m_model.m_failedTurns;
    kept.append(std::move(turn));
    m_model.assignAlways(m_model.m_failedTurns, std::move(kept));
    m_model.assign(m_model.m_streamingReply, QString());
    m_model.setError(note);
    m_model.assign(m_model.m_errorIsReply, true);
}

const QList<NativeFailedChatTurn>& MacChatTurns::failedTurnList() const
{
    return m_model.m_failedTurns;
}

std::optional<NativeFailedChatTurn> MacChatTurns::takeFailedTurn(QUuid id)
{
    std::optional<NativeFailedChatTurn> taken;
    QList<NativeFailedChatTurn> kept;
    for (const NativeFailedChatTurn& turn : std::as_const(m_model.m_failedTurns)) {
        if (turn.id == id && !taken)
            taken = turn;
        else
            kept.append(turn);
    }
    if (taken)
        m_model.assignAlways(m_model.m_failedTurns, std::move(kept));
    return taken;
}

void MacChatTurns::finishSend(QUuid generation, QUuid sendID)
{
    if (turnGeneration() != generation || m_engine.sendTaskID() != sendID)
        return;
    m_model.assign(m_model.m_sending, false);
    m_model.assign(m_model.m_pendingText, std::optional<QString>());
    qCInfo(logMacChat).noquote() << QStringLiteral("send=%1 stage=finished success=%2")
                                        .arg(m_model.m_sendEpoch)
                                        .arg(m_latency && m_latency->outcome == NativeChatLatency::Outcome::ok
                                                 ? QStringLiteral("true")
                                                 : QStringLiteral("false"));
    finishLatency(false);
}

} // namespace palvine
