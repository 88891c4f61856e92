#include "PalvineKit/Companion/CompanionSession.h"

#include "PalvineKit/Companion/ChildFetch.h"
#include "PalvineKit/Companion/CompanionEngineBridge.h"
#include "PalvineKit/Companion/FailureText.h"
#include "PalvineKit/Companion/FirstMeetingStateBody.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"
#include "Platform/Log.h"

#include <QPointer>

namespace palvine {

PALVINE_LOG_CATEGORY(logCompanionSession, "app.palvine.native", "CompanionSession")

namespace {

// The fetches one load runs beside its own steps; cancelled and awaited whenever the load ends.
struct LoadChildren {
    explicit LoadChildren(const CancellationToken& parent) : source(parent) {}
    CancellationSource source;
    std::optional<QCoro::Task<CompanionDetail>> detail;
    std::optional<QCoro::Task<QList<ChatMessage>>> history;
    std::optional<QCoro::Task<QList<CompanionMemory>>> memories;
    std::optional<QCoro::Task<std::optional<StateResponse>>> seen;
};

QCoro::Task<void> settle(std::shared_ptr<LoadChildren> children)
{
    children->source.cancel();
    co_await drainChild(std::exchange(children->detail, std::nullopt));
    co_await drainChild(std::exchange(children->history, std::nullopt));
    co_await drainChild(std::exchange(children->memories, std::nullopt));
    co_await drainChild(std::exchange(children->seen, std::nullopt));
}

// The first ready idle clip with an address among the clips the detail shows now.
std::optional<ClientClip> idleClip(const CompanionDetail& detail)
{
    if (!detail.pack)
        return std::nullopt;
    QList<ClientClip> candidates;
    if (detail.pack->mode != QLatin1String("film")) {
        candidates = detail.pack->clips;
    } else if (const auto scene = CompanionSceneResolver::resolve(detail)) {
        candidates = scene->clips;
    }
    for (const ClientClip& clip : std::as_const(candidates)) {
        if (clip.kind == QLatin1String("idle") && clip.status == QLatin1String("ready") && clip.url)
            return clip;
    }
    return std::nullopt;
}

QHash<QString, QUrl> idleFiles(const QUrl& base, const ClientClip& clip)
{
    return {{QStringLiteral("idle"), base.resolved(QUrl(*clip.url))}};
}

CompanionPlayback::PlayOptions idleOptions()
{
    CompanionPlayback::PlayOptions options;
    options.priority = 0;
    return options;
}

QString idleKind()
{
    return QStringLiteral("idle");
}

JSONValue queueClearInput(const QString& engineID, const QSet<QString>& kinds)
{
    JSONValue::Array loaded;
    for (const QString& kind : kinds)
        loaded.append(JSONValue(kind));
    return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(engineID)},
                                       {QStringLiteral("operation"), JSONValue(QStringLiteral("clear"))},
                                       {QStringLiteral("loadedKinds"), JSONValue(loaded)}});
}

QCoro::Task<void> dispatchInteraction(std::shared_ptr<CompanionEngine> engine, QString input, CancellationToken token)
{
    co_await engine->call(QString::fromLatin1("dispatch"), input);
    token.checkCancelled();
}

JSONValue kindsArray(const QSet<QString>& kinds)
{
    JSONValue::Array loaded;
    for (const QString& kind : kinds)
        loaded.append(JSONValue(kind));
    return JSONValue(loaded);
}

QString actionInput(const CompanionDetail& detail, const QString& engineID, const QString& actionID,
                    const QSet<QString>& kinds)
{
    const auto scene = CompanionSceneResolver::resolve(detail);
    const QDateTime now = QDateTime::currentDateTime();
    return JSONValue(JSONValue::Object{
                         {QStringLiteral("id"), JSONValue(engineID)},
                         {QStringLiteral("kit"), JSONValue(detail.pet.kitId())},
                         {QStringLiteral("pack"), coding::encode(*detail.pack, coding::wire)},
                         {QStringLiteral("sceneId"), JSONValue(scene ? scene->id : detail.pet.sceneId)},
                         {QStringLiteral("actionId"), JSONValue(actionID)},
                         {QStringLiteral("loadedKinds"), kindsArray(kinds)},
                         {QStringLiteral("at"), JSONValue(double(now.toMSecsSinceEpoch()))},
                         {QStringLiteral("hour"), JSONValue(now.time().hour())},
                     })
        .jsonString();
}

// The zones a touch is matched against: the scene's own for the hub, else those of the pose's station.
JSONValue touchZones(const ClientScene& scene, const QString& pose)
{
    if (pose == QLatin1String("hub"))
        return scene.zones ? *scene.zones : JSONValue(JSONValue::Object());
    if (!scene.stations)
        return JSONValue(JSONValue::Object());
    if (scene.stations->kind() != JSONValue::Kind::object)
        return JSONValue();
    return (*scene.stations)[pose]["zones"];
}

QString touchInput(const QString& engineID, const QList<TouchSample>& samples, double u, double v,
                   const QString& pressId, const std::optional<QString>& guideZone, const QString& pose,
                   const JSONValue& zones, const QSet<QString>& kinds)
{
    JSONValue::Object input{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("samples"), coding::encode(samples)},
        {QStringLiteral("u"), JSONValue(u)},
        {QStringLiteral("v"), JSONValue(v)},
        {QStringLiteral("pressId"), JSONValue(pressId)},
        {QStringLiteral("zones"), zones},
        {QStringLiteral("loadedKinds"), kindsArray(kinds)},
        {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))},
        {QStringLiteral("pose"), JSONValue(pose)},
    };
    if (guideZone)
        input.insert(QStringLiteral("guideZone"), JSONValue(*guideZone));
    return JSONValue(input).jsonString();
}

QCoro::Task<void> clearEngineQueue(std::shared_ptr<CompanionEngine> engine, QString input)
{
    try {
        co_await engine->call(QString::fromLatin1("queue"), input);
    } catch (const std::exception& error) {
        qCCritical(logCompanionSession) << "Clearing the engine queue failed:" << error.what();
    }
}

} // namespace

CompanionSession::CompanionSession(PalvineClient* client, bool automaticallyPlayVideo,
                                   std::shared_ptr<CompanionPlayback> video, QObject* parent)
    : CompanionSession(client, automaticallyPlayVideo, std::move(video), nullptr, Clock::shared(), parent)
{
}

CompanionSession::CompanionSession(PalvineClient* client, bool automaticallyPlayVideo,
                                   std::shared_ptr<CompanionPlayback> video, std::shared_ptr<PCMPlayer> audio,
                                   std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_client(client), m_automaticallyPlayVideo(automaticallyPlayVideo), m_video(std::move(video)),
      m_audio(std::move(audio)), m_clock(std::move(clock)), m_engine(std::make_shared<CompanionEngine>()),
      m_engineID(CompanionEngineBridge::newEngineID())
{
}

CompanionSession::~CompanionSession()
{
    // Work left running stops early; its guards already keep it from touching a released session.
    m_welcomeTask.cancel();
    for (auto task : std::as_const(m_backgroundTasks))
        task.cancel();
    if (m_writer)
        m_writer->deactivate();
}

void CompanionSession::setDraft(const QString& draft)
{
    assign(m_draft, draft);
}

void CompanionSession::setError(std::optional<QString> error)
{
    assign(m_error, std::move(error));
    assign(m_errorIsReply, false);
}

void CompanionSession::setMessages(QList<ChatMessage> messages)
{
    // The chat state that mirrors the conversation is not part of this library yet.
    assignAlways(m_messages, std::move(messages));
}

void CompanionSession::setLoadedKinds(QSet<QString> kinds)
{
    assign(m_loadedKinds, std::move(kinds));
}

void CompanionSession::mergeMessages(const QList<ChatMessage>& incoming)
{
    QList<ChatMessage> working = m_messages;
    for (const ChatMessage& message : incoming) {
        const auto found = std::find_if(working.begin(), working.end(),
                                        [&](const ChatMessage& existing) { return existing.id == message.id; });
        if (found != working.end())
            *found = message;
        else
            working.append(message);
    }
    setMessages(std::move(working));
}

void CompanionSession::reset()
{
    m_roomLines.silence();
    m_welcomeVoice.cancel();
    if (m_pendingClip)
        assign(m_pendingClip, std::optional<QString>());
    clearEngineQueue(m_engine, queueClearInput(m_engineID, m_loadedKinds).jsonString());
    // A running chat turn no longer matches and drops its results.
    m_chat.abandon();
    emit changed();
    if (m_video)
        m_video->stopSpeaking();
    assign(m_sending, false);
    assign(m_pendingText, std::optional<QString>());
    assign(m_draft, QString());
}

void CompanionSession::cancelBackgroundTasks()
{
    const auto tasks = std::exchange(m_backgroundTasks, {});
    for (auto task : tasks)
        task.cancel();
    if (!tasks.isEmpty())
        emit changed();
}

void CompanionSession::finishLoading(QUuid generation)
{
    if (m_generation == generation)
        assign(m_loading, false);
}

void CompanionSession::retarget()
{
    cancelBackgroundTasks();
    reset();
}

void CompanionSession::showLoadFailure(QUuid token, std::exception_ptr failure)
{
    // A cancellation is how a load learns it was overtaken or stopped: never shown.
    if (isCurrent(token) && !isSilentCancellation(failure))
        setError(failureText(failure));
    finishLoading(token);
}

QCoro::Task<void> CompanionSession::load(QString companionID, CancellationToken token)
{
    const QPointer<CompanionSession> self(this);

    // Re-target every per-companion part without suspending.
    std::exchange(m_welcomeTask, CancellationSource()).cancel();
    retarget();
    const QUuid generation = QUuid::createUuid();
    assign(m_generation, generation);
    assignAlways(m_meeting, std::optional<NativeFirstMeeting>());
    assign(m_meetingRecorded, false);
    assign(m_writingMeeting, false);
    assign(m_meetingSaveFailed, false);
    assign(m_welcomeLine, std::optional<QString>());
    assign(m_hasSpoken, false);
    assign(m_welcomeAutoAttempted, false);
    assign(m_visitID, QUuid::createUuid());
    assignAlways(m_roomVisit, std::optional<NativeRoomVisit>());
    assign(m_recordingVisit, false);
    assign(m_visitNotice, std::optional<QString>());
    assign(m_loadedKinds, QSet<QString>());
    assign(m_guideTouchCounts, QHash<QString, qint64>());
    assign(m_pendingClip, std::optional<QString>());
    assignAlways(m_availableActions, QList<CompanionAction>());
    assign(m_engineState, std::optional<JSONValue>());
    assignAlways(m_reply, std::optional<ChatReply>());
    assign(m_historyUnavailableReason, std::optional<QString>());
    assign(m_lookupUnavailableReason, std::optional<QString>());
    assign(m_voiceUnavailableReason, std::optional<QString>());
    assign(m_listening, false);
    assign(m_reactionUnavailableReason, std::optional<QString>());
    m_openedSeenAt.reset();
    // A new opening greets afresh: the lines of the companion shown before are forgotten.
    m_roomLines.reset();
    m_dayMarks.reset();
    assign(m_taskProposal, std::optional<ChatTaskProposal>());

    // Retire the old writer: it stops accepting work and cancels its waiting writes.
    if (m_writer)
        m_writer->deactivate();
    if (!isCurrent(generation) || token.isCancelled())
        co_return;

    assignAlways(m_writer, std::shared_ptr<StateWriteCoordinator>());
    assignAlways(m_detail, std::optional<CompanionDetail>());
    setMessages(QList<ChatMessage>());
    assignAlways(m_failedTurns, QList<NativeFailedChatTurn>());
    assignAlways(m_memories, QList<CompanionMemory>());
    if (m_video)
        m_video->setFiles(QHash<QString, QUrl>());
    assign(m_loading, true);
    setError(std::nullopt);

    PalvineClient* client = m_client;
    auto children = std::make_shared<LoadChildren>(token);
    std::exception_ptr failure;
    try {
        NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!self || !isCurrent(generation) || token.isCancelled()) {
            co_await settle(children);
            if (self)
                finishLoading(generation);
            co_return;
        }
        assignAlways(m_capabilities, std::optional<NativeCapabilities>(capabilities));

        // Detail, history and memories travel side by side from here on.
        const CancellationToken childToken = children->source.token();
        children->detail.emplace(client->companions().detail(companionID, childToken));
        children->history.emplace(client->chatHistory().messages(companionID, childToken));
        children->memories.emplace(client->chatHistory().memories(companionID, childToken));

        std::optional<CompanionDetail> cached = co_await client->cached().companionDetail(companionID);
        if (self && cached && isCurrent(generation))
            assignAlways(m_detail, std::move(cached));

        auto detailFetch = std::move(*std::exchange(children->detail, std::nullopt));
        CompanionDetail network = co_await std::move(detailFetch);
        if (!self || !isCurrent(generation) || token.isCancelled()) {
            co_await settle(children);
            if (self)
                finishLoading(generation);
            co_return;
        }
        assignAlways(m_detail, std::optional<CompanionDetail>(network));
        if (!m_openedSeenAt)
            m_openedSeenAt = network.pet.state.lastSeenAt;
        m_roomLines.stampOpenedSeenAt(m_openedSeenAt);

        co_await bootstrapEngine(token);
        if (!self || !isCurrent(generation)) {
            co_await settle(children);
            co_return;
        }
        co_await refreshAffordances(token);
        if (!self || !isCurrent(generation)) {
            co_await settle(children);
            co_return;
        }

        if (capabilities.features.revision && network.stateRevision)
            assignAlways(m_writer,
                         std::make_shared<StateWriteCoordinator>(client, companionID, *network.stateRevision));
        children->seen.emplace(recordPresence(m_writer));

        auto historyFetch = std::move(*std::exchange(children->history, std::nullopt));
        QList<ChatMessage> history = co_await std::move(historyFetch);
        auto memoriesFetch = std::move(*std::exchange(children->memories, std::nullopt));
        QList<CompanionMemory> memories = co_await std::move(memoriesFetch);
        if (!self || !isCurrent(generation)) {
            co_await settle(children);
            co_return;
        }
        setMessages(std::move(history));
        assignAlways(m_memories, std::move(memories));

        auto seenWrite = std::move(*std::exchange(children->seen, std::nullopt));
        co_await std::move(seenWrite);

        if (!self || !isCurrent(generation)) {
            co_await settle(children);
            co_return;
        }
        if (m_automaticallyPlayVideo && m_video) {
            if (const auto clip = idleClip(network)) {
                const std::shared_ptr<CompanionPlayback> video = m_video;
                video->setFiles(idleFiles(client->configuration().baseURL(), *clip));
                co_await video->play(idleKind(), idleOptions(), token);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await settle(children);
    if (!self)
        co_return;
    if (failure)
        showLoadFailure(generation, failure);
    else
        finishLoading(generation);
}

std::optional<QString> CompanionSession::turnCompanionID() const
{
    return m_detail ? std::optional<QString>(m_detail->pet.id) : std::nullopt;
}

QCoro::Task<bool> CompanionSession::sendTurn(QString text, bool speak, std::optional<NativeChatPhoto> photo,
                                             bool spoken, CancellationToken caller)
{
    ChatTurnEngine::Turn turn;
    turn.text = std::move(text);
    turn.speak = speak;
    turn.photo = std::move(photo);
    turn.spoken = spoken;
    const bool sent = co_await m_chat.send(std::move(turn), std::move(caller));
    co_return sent;
}

QCoro::Task<bool> CompanionSession::retryTurn(QUuid failedTurn, CancellationToken caller)
{
    const bool sent = co_await m_chat.retry(failedTurn, m_roomAudible, std::move(caller));
    co_return sent;
}

void CompanionSession::beginTurn(const QString& text)
{
    assign(m_sending, true);
    assign(m_hasSpoken, true);
    m_welcomeVoice.cancel();
    assign(m_welcomeLine, std::optional<QString>());
    std::exchange(m_welcomeTask, CancellationSource()).cancel();
    assign(m_draft, QString());
    setError(std::nullopt);
    assign(m_pendingText, std::optional<QString>(text));
    assignAlways(m_reply, std::optional<ChatReply>());
    assign(m_voiceUnavailableReason, std::optional<QString>());
    assign(m_historyUnavailableReason, std::optional<QString>());
    assign(m_lookupUnavailableReason, std::optional<QString>());
    assign(m_reactionUnavailableReason, std::optional<QString>());
}

QCoro::Task<void> CompanionSession::noteInteraction(CancellationToken token)
{
    token.checkCancelled();
    JSONValue::Array loaded;
    for (const QString& kind : std::as_const(m_loadedKinds))
        loaded.append(JSONValue(kind));
    const JSONValue event(JSONValue::Object{
        {QStringLiteral("type"), JSONValue(QStringLiteral("interact"))},
        {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))},
    });
    const QString input = JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(m_engineID)},
                                                      {QStringLiteral("event"), event},
                                                      {QStringLiteral("loadedKinds"), JSONValue(loaded)}})
                              .jsonString();
    return dispatchInteraction(m_engine, input, token);
}

JSONValue::Object CompanionSession::turnSnapshot() const
{
    if (!m_engineState || m_engineState->kind() != JSONValue::Kind::object || !m_detail)
        throw PalvineError::invalidResponse();
    const JSONValue::Object state = m_engineState->object();
    const QDateTime now = QDateTime::currentDateTime();
    return {
        {QStringLiteral("mood"), state.value(QStringLiteral("mood"))},
        {QStringLiteral("affection"), state.value(QStringLiteral("affection"))},
        {QStringLiteral("energy"), state.value(QStringLiteral("energy"))},
        {QStringLiteral("scene_id"), JSONValue(m_detail->pet.sceneId)},
        {QStringLiteral("hour"), JSONValue(now.time().hour())},
        {QStringLiteral("day_count"), JSONValue(std::max<qint64>(m_detail->pet.dayCount, 1))},
        {QStringLiteral("locale"), JSONValue(NativeCopy::locale())},
        {QStringLiteral("tz_offset_minutes"), JSONValue(qint64(now.offsetFromUtc() / 60))},
    };
}

void CompanionSession::applyTurnEvent(const ChatEvent& event, const ChatTurnState& turn)
{
    if (event.kind() == ChatEvent::Case::delta && event.text())
        assign(m_draft, m_draft + *event.text());
    else if (turn.reply())
        assignAlways(m_reply, turn.reply());
}

void CompanionSession::completeTurn(const ChatTurnState& turn, const ChatMessage& userMessage)
{
    QList<ChatMessage> conversation = m_messages;
    conversation.append(userMessage);
    assign(m_pendingText, std::optional<QString>());
    setMessages(turn.merging(conversation));
    if (turn.reply() && turn.reply()->listening)
        assign(m_listening, *turn.reply()->listening);
    if (m_listening)
        m_roomLines.reset();
}

void CompanionSession::noteHistoryUnavailable()
{
    assign(m_historyUnavailableReason,
           std::optional<QString>(NativeCopy::text(QStringLiteral("shell.reply_received_history_could_not_refresh"),
                                                   NativeCopy::locale())));
}

void CompanionSession::keepFailedTurn(NativeFailedChatTurn turn)
{
    assign(m_draft, QString());
    const QString note = turn.failure.note();
    QList<NativeFailedChatTurn> kept = m_failedTurns;
    kept.append(std::move(turn));
    assignAlways(m_failedTurns, std::move(kept));
    setError(note);
    assign(m_errorIsReply, true);
}

std::optional<NativeFailedChatTurn> CompanionSession::takeFailedTurn(QUuid id)
{
    std::optional<NativeFailedChatTurn> taken;
    QList<NativeFailedChatTurn> kept;
    for (const NativeFailedChatTurn& turn : std::as_const(m_failedTurns)) {
        if (turn.id == id && !taken)
            taken = turn;
        if (turn.id != id)
            kept.append(turn);
    }
    if (taken)
        assignAlways(m_failedTurns, std::move(kept));
    return taken;
}

void CompanionSession::finishSend(QUuid generation, QUuid sendID)
{
    if (m_generation != generation || m_chat.sendTaskID() != sendID)
        return;
    assign(m_sending, false);
    assign(m_pendingText, std::optional<QString>());
}

QCoro::Task<std::optional<CompanionEngineOutput>> CompanionSession::dispatch(JSONValue event, CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    JSONValue::Array loaded;
    for (const QString& kind : std::as_const(m_loadedKinds))
        loaded.append(JSONValue(kind));
    const QString input = JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(m_engineID)},
                                                      {QStringLiteral("event"), event},
                                                      {QStringLiteral("loadedKinds"), JSONValue(loaded)}})
                              .jsonString();
    std::optional<CompanionEngineOutput> output;
    std::exception_ptr failure;
    try {
        const QString answer = co_await m_engine->call(QString::fromLatin1("dispatch"), input);
        output = coding::decode<CompanionEngineOutput>(answer.toUtf8());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_generation != generation || token.isCancelled())
        co_return std::nullopt;
    if (failure) {
        if (!isSilentCancellation(failure))
            setError(failureText(failure));
        co_return std::nullopt;
    }
    applyEngineOutput(*output);
    if (output->line && m_detail)
        deliverLine(generation, *output->line, *m_detail);
    if (output->affectionDelta)
        co_await saveEngineAffection();
    co_return output;
}

QCoro::Task<void> CompanionSession::refreshHistory(CancellationToken token)
{
    if (m_sending || !m_detail)
        co_return;
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    std::optional<QList<ChatMessage>> history;
    std::exception_ptr failure;
    try {
        QList<ChatMessage> read = co_await m_client->chatHistory().messages(m_detail->pet.id, token);
        history = std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_generation != generation)
        co_return;
    if (failure) {
        if (!isSilentCancellation(failure))
            noteHistoryUnavailable();
        co_return;
    }
    if (m_sending || token.isCancelled())
        co_return; // a turn that started meanwhile keeps its own messages
    setMessages(std::move(*history));
    assign(m_historyUnavailableReason, std::optional<QString>());
}

void CompanionSession::applyEngineOutput(const CompanionEngineOutput& output)
{
    assign(m_engineState, std::optional<JSONValue>(output.state));
    assignAlways(m_engineOutput, std::optional<CompanionEngineOutput>(output));
}

QCoro::Task<CompanionEngineOutput> CompanionSession::performAction(CompanionAction action)
{
    const QPointer<CompanionSession> self(this);
    if (!m_detail || !m_detail->pack || !m_loadedKinds.contains(action.requires_))
        throw PalvineError::engine(QString::fromLatin1("clip not loaded"));
    const QString input = actionInput(*m_detail, m_engineID, action.id, m_loadedKinds);
    const QUuid generation = m_generation;
    const QString answer = co_await m_engine->call(QString::fromLatin1("action"), input);
    if (!self || m_generation != generation)
        throw CancellationError();
    const CompanionEngineOutput output = coding::decode<CompanionEngineOutput>(answer.toUtf8());
    applyEngineOutput(output);
    if (output.line && m_detail)
        deliverLine(generation, *output.line, *m_detail);
    co_await saveEngineAffection();
    if (!self || m_generation != generation)
        throw CancellationError();
    co_return CompanionEngineOutput(output);
}

QCoro::Task<std::optional<CompanionEngineOutput>> CompanionSession::sendEngineTouch(QList<TouchSample> samples,
                                                                                    double u, double v, QString pressId,
                                                                                    std::optional<QString> guideZone,
                                                                                    QString pose)
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    if (!m_detail)
        co_return std::nullopt;
    const auto scene = CompanionSceneResolver::resolve(*m_detail);
    if (!scene)
        co_return std::nullopt;
    const QString input =
        touchInput(m_engineID, samples, u, v, pressId, guideZone, pose, touchZones(*scene, pose), m_loadedKinds);
    const QString answer = co_await m_engine->call(QString::fromLatin1("touch"), input);
    if (!self || m_generation != generation)
        throw CancellationError();
    const JSONValue raw = JSONValue::decode(answer.toUtf8());
    if (raw.kind() != JSONValue::Kind::object || raw.object().isEmpty() ||
        !raw.object().contains(QString::fromLatin1("state")))
        co_return std::nullopt;
    const CompanionEngineOutput output = coding::decode<CompanionEngineOutput>(raw);
    applyEngineOutput(output);
    if (output.line && m_detail)
        deliverLine(generation, *output.line, *m_detail);
    if (output.line && *output.line == QLatin1String("lines.meeting.seen"))
        assign(m_reactionUnavailableReason,
               std::optional<QString>(NativeCopy::text(*output.line, NativeCopy::locale())));
    co_await saveEngineAffection();
    if (!self || m_generation != generation)
        throw CancellationError();
    co_return output;
}

void CompanionSession::close()
{
    std::optional<JSONValue::Object> payload;
    if (m_meeting && m_meeting->presses >= 3 && !m_meetingRecorded)
        payload = firstMeetingStateBody(*m_meeting);
    const std::shared_ptr<StateWriteCoordinator> writer = std::exchange(m_writer, nullptr);
    if (writer)
        emit changed();
    std::exchange(m_welcomeTask, CancellationSource()).cancel();
    cancelBackgroundTasks();
    assign(m_generation, QUuid::createUuid());
    assign(m_loading, false);
    reset();
    if (writer)
        StateWriteCoordinator::retire(writer, std::move(payload));
}

QCoro::Task<void> CompanionSession::saveEngineAffection()
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
    if (!writer || !m_engineState || m_engineState->kind() != JSONValue::Kind::object)
        co_return;
    const JSONValue affection = (*m_engineState)["affection"];
    if (affection.kind() != JSONValue::Kind::number)
        co_return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    try {
        co_await writer->update(affection.number(), std::nullopt, now, StateWriteCoordinator::currentOffsetMinutes());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && m_generation == generation && !isSilentCancellation(failure))
            setError(
                NativeCopy::text(QString::fromLatin1("shell.your_progress_was_not_saved_reopen_the_room_to_continue"),
                                 NativeCopy::locale()));
    }
}

QCoro::Task<void> CompanionSession::reload(CancellationToken token)
{
    if (!m_detail)
        co_return;
    const QString id = m_detail->pet.id;
    co_await load(id, std::move(token));
}

QCoro::Task<void> CompanionSession::bootstrapEngine(CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    if (!m_detail)
        co_return;
    const CompanionDetail detail = *m_detail;
    const std::shared_ptr<CompanionEngine> engine = m_engine;
    co_await CompanionEngineBridge::dispose(engine, m_engineID);
    if (!self || m_generation != generation || token.isCancelled())
        co_return;
    const QString engineID = CompanionEngineBridge::newEngineID();
    assign(m_engineID, engineID);
    JSONValue state = co_await CompanionEngineBridge::bootstrap(engine, detail, engineID);
    if (!self || m_generation != generation || token.isCancelled())
        co_return;
    assign(m_engineState, std::optional<JSONValue>(std::move(state)));
}

QCoro::Task<void> CompanionSession::refreshAffordances(CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    if (!m_detail || !m_detail->pack) {
        assignAlways(m_availableActions, QList<CompanionAction>());
        co_return;
    }
    QList<CompanionAction> actions = co_await CompanionEngineBridge::affordances(m_engine, *m_detail);
    if (!self || m_generation != generation || token.isCancelled())
        co_return;
    assignAlways(m_availableActions, std::move(actions));
}

QCoro::Task<std::optional<StateResponse>>
CompanionSession::recordPresence(std::shared_ptr<StateWriteCoordinator> writer)
{
    if (!writer)
        co_return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 offsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    if (offsetSeconds < -50459 || offsetSeconds > 50459)
        throw PalvineError::invalidResponse();
    JSONValue::Object body = StateWriteCoordinator::updateBody(std::nullopt, std::nullopt, now, offsetSeconds / 60);
    StateResponse response = co_await writer->write(std::move(body));
    co_return response;
}

} // namespace palvine
