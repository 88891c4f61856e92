// The session's room visit and first meeting: entering the room, the welcome exchange, the meeting
// script's steps, its one save, and the meeting day's discoveries and envelopes.
#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"

#include "PalvineKit/Companion/FailureText.h"
#include "PalvineKit/Companion/FirstMeetingStateBody.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineModels/Clips/MediaRefreshMoment.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Detach.h"

#include <QDateTime>

#include <cmath>

namespace palvine {

namespace {

QString visitFailedText()
{
    return NativeCopy::text(QStringLiteral("native.visitFailed"), NativeCopy::locale());
}

QString greetingNotSavedText()
{
    return NativeCopy::text(QStringLiteral("shell.reply_received_history_could_not_refresh"), NativeCopy::locale());
}

JSONValue stringArray(const QStringList& values)
{
    JSONValue::Array array;
    for (const QString& value : values)
        array.append(JSONValue(value));
    return JSONValue(array);
}

QString meetingInput(const QString& engineID, const QString& operation, const QSet<QString>& loadedKinds,
                     const std::optional<NativeMeetingDay>& day, const std::optional<QString>& entryAt)
{
    JSONValue::Object input{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("operation"), JSONValue(operation)},
        {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))},
        {QStringLiteral("loadedKinds"), stringArray(QStringList(loadedKinds.cbegin(), loadedKinds.cend()))},
    };
    if (day)
        input.insert(QStringLiteral("discovered"), stringArray(day->discovered));
    if (entryAt)
        input.insert(QStringLiteral("entryAt"), JSONValue(*entryAt));
    return JSONValue(input).jsonString();
}

// The kinds of the clips the companion can play now: ready, with an address, among the resolved
// scene's clips in film mode, else the pack's own.
QSet<QString> playableKinds(const CompanionDetail& detail)
{
    QSet<QString> kinds;
    if (!detail.pack)
        return kinds;
    QList<ClientClip> candidates;
    if (detail.pack->mode == QLatin1String("film")) {
        if (const auto scene = CompanionSceneResolver::resolve(detail))
            candidates = scene->clips;
    } else {
        candidates = detail.pack->clips;
    }
    for (const ClientClip& clip : std::as_const(candidates)) {
        if (clip.status == QLatin1String("ready") && clip.url)
            kinds.insert(clip.kind);
    }
    return kinds;
}

QString discoveryInput(const QString& engineID, const NativeMeetingDay& day)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(engineID)},
                                       {QStringLiteral("discovered"), stringArray(day.discovered)}})
        .jsonString();
}

QCoro::Task<void> tellDiscoveries(std::shared_ptr<CompanionEngine> engine, QString input)
{
    try {
        co_await engine->call(QString::fromLatin1("discoveryState"), input);
    } catch (...) {
        // The engine only refines its "started" answers with this; a failure changes nothing shown.
    }
}

} // namespace

void CompanionSession::clearRecordingVisit(QUuid generation)
{
    if (isCurrent(generation))
        assign(m_recordingVisit, false);
}

QString CompanionSession::firstGreetingLine() const
{
    const QString kit = m_detail->pet.kitId();
    QString kind = QStringLiteral("animal");
    if (kit.contains(QLatin1String("memorial")))
        kind = QStringLiteral("memorial");
    else if (kit.contains(QLatin1String("human")))
        kind = QStringLiteral("person");
    return NativeCopy::format(QStringLiteral("lines.greeting.first_") + kind,
                              {{QStringLiteral("name"), m_detail->pet.name}}, NativeCopy::locale());
}

QString CompanionSession::meetingScene() const
{
    const auto scene = CompanionSceneResolver::resolve(*m_detail);
    return scene ? scene->id : m_detail->pet.sceneId;
}

QCoro::Task<void> CompanionSession::begin(CancellationToken token)
{
    if (m_meetingSaveFailed && m_detail && m_writer)
        co_await retryFirstMeetingSave(std::move(token));
    else
        co_await recordVisit(std::move(token));
}

QCoro::Task<void> CompanionSession::retryFirstMeetingSave(CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const QString companionID = m_detail->pet.id;
    const QUuid generation = m_generation;
    std::optional<CompanionDetail> fetched;
    std::exception_ptr failure;
    try {
        CompanionDetail read = co_await m_client->companions().detail(companionID, token);
        fetched = std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation) || token.isCancelled())
        co_return;
    if (failure) {
        if (!isSilentCancellation(failure))
            assign(m_visitNotice, std::optional<QString>(visitFailedText()));
        co_return;
    }
    if (!m_detail || m_detail->pet.id != companionID || !fetched->stateRevision || !m_writer)
        co_return;
    m_writer->reset(*fetched->stateRevision);
    assign(m_meetingSaveFailed, false);
    co_await recordFirstMeeting();
}

QCoro::Task<void> CompanionSession::recordVisit(CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    if (!m_detail || !m_capabilities || m_capabilities->features.roomVisits != true)
        co_return;
    if (m_roomVisit || m_recordingVisit)
        co_return;
    assign(m_recordingVisit, true);
    const QUuid generation = m_generation;
    const QUuid visitID = m_visitID;
    const QString companionID = m_detail->pet.id;

    std::optional<NativeRoomVisit> visit;
    std::exception_ptr failure;
    try {
        NativeRoomVisit recorded = co_await m_client->room().recordVisit(companionID, visitID, token);
        visit = std::move(recorded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (!isSilentCancellation(failure) && isCurrent(generation))
            assign(m_visitNotice, std::optional<QString>(visitFailedText()));
        clearRecordingVisit(generation);
        co_return;
    }
    if (!isCurrent(generation) || m_visitID != visitID || token.isCancelled()) {
        clearRecordingVisit(generation);
        co_return;
    }
    assignAlways(m_roomVisit, visit);
    assign(m_visitNotice, std::optional<QString>());

    if (!visit->metAt && visit->firstMeetingEntryAt) {
        co_await meetingStep(QString::fromLatin1("begin"), visit->firstMeetingEntryAt, token);
        if (!self)
            co_return;
        if (!isCurrent(generation) || token.isCancelled()) {
            clearRecordingVisit(generation);
            co_return;
        }
        if (!m_hasSpoken && m_detail)
            assign(m_welcomeLine, std::optional<QString>(firstGreetingLine()));
        // Replaces an earlier exchange without cancelling it: that one belongs to this opening too.
        m_welcomeTask = CancellationSource();
        detach(welcome(self, companionID, generation, m_welcomeTask.token()));
    }

    co_await syncMeetingDiscoveries();
    if (self)
        clearRecordingVisit(generation);
}

QCoro::Task<void> CompanionSession::welcome(QPointer<CompanionSession> self, QString companionID, QUuid generation,
                                            CancellationToken token)
{
    if (!self)
        co_return;
    PalvineClient* client = self->m_client;
    const auto moved = [&] { return !self || self->m_generation != generation || token.isCancelled(); };

    NativeGreeting acknowledge;
    try {
        NativeGreeting fetched = co_await client->greeting().fetch(companionID, token);
        if (moved())
            co_return;
        if (!self->m_hasSpoken) {
            if (fetched.say && !fetched.say->isEmpty())
                self->assign(self->m_welcomeLine, fetched.say);
            acknowledge = std::move(fetched);
        }
    } catch (...) {
        // Not shown: the exchange goes on with the empty greeting.
        if (moved())
            co_return;
    }

    std::optional<NativeGreeting> shown;
    std::exception_ptr failure;
    try {
        NativeGreeting answer = co_await client->greeting().post(companionID, acknowledge, token);
        shown = std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!isSilentCancellation(failure) && self && self->m_generation == generation)
            self->assign(self->m_visitNotice, std::optional<QString>(greetingNotSavedText()));
        co_return;
    }
    if (moved())
        co_return;
    self->setMessages(shown->merging(self->m_messages, true));
    co_await self->refreshHistory();
}

QCoro::Task<void> CompanionSession::recordFirstMeeting()
{
    if (m_meetingRecorded || m_writingMeeting || m_meetingSaveFailed)
        co_return;
    if (!m_meeting || !m_meeting->complete || !m_writer)
        co_return;
    const QPointer<CompanionSession> self(this);
    assign(m_writingMeeting, true);
    const QUuid generation = m_generation;
    const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
    JSONValue::Object patch = firstMeetingStateBody(*m_meeting);
    std::exception_ptr failure;
    try {
        co_await writer->write(std::move(patch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (isCurrent(generation)) {
        if (!failure) {
            assign(m_meetingRecorded, true);
            assign(m_visitNotice, std::optional<QString>());
        } else {
            // A cancelled write still needs begin()'s repair, but is not the user's failure to see.
            assign(m_meetingSaveFailed, true);
            if (!isSilentCancellation(failure))
                assign(m_visitNotice, std::optional<QString>(visitFailedText()));
        }
        assign(m_writingMeeting, false);
    }
}

QCoro::Task<std::optional<NativeFirstMeeting>>
CompanionSession::meetingStep(QString operation, std::optional<QString> entryAt, CancellationToken token)
{
    if (!m_roomVisit || m_roomVisit->metAt || m_meetingRecorded)
        co_return std::nullopt;
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const QString input = meetingInput(m_engineID, operation, m_loadedKinds, m_meetingExperience.day(), entryAt);
    QString answer;
    try {
        answer = co_await m_engine->call(QString::fromLatin1("meeting"), input);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || !isCurrent(generation) || token.isCancelled())
        co_return std::nullopt;
    std::optional<NativeFirstMeeting> meeting;
    try {
        meeting = coding::decode<NativeFirstMeeting>(answer.toUtf8());
    } catch (...) {
        co_return std::nullopt;
    }
    if (meeting->state)
        assign(m_engineState, meeting->state);
    if (meeting->line && m_detail)
        deliverLine(generation, *meeting->line, *m_detail);
    assignAlways(m_meeting, meeting);
    co_return meeting;
}

QCoro::Task<bool> CompanionSession::stageIdleForSwap(bool speaking, bool waiting)
{
    MediaRefreshMoment moment;
    if (m_engineState && m_engineState->kind() == JSONValue::Kind::object) {
        const JSONValue last = (*m_engineState)["lastInteractAt"];
        if (last.kind() == JSONValue::Kind::number) {
            const double since = double(QDateTime::currentMSecsSinceEpoch()) - last.number();
            moment.sinceInteractMs = std::isfinite(since) && since > 0 ? since : 0.0;
        }
    }
    moment.speaking = speaking || m_sending || m_listening;
    moment.waiting = waiting;
    try {
        const QString input = JSONValue(coding::encode(moment)).jsonString();
        const QString answer = co_await m_engine->call(QString::fromLatin1("stageIdleForSwap"), input);
        co_return answer == QLatin1String("true");
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::optional<EngineClipRequest>> CompanionSession::meetingTick()
{
    const QPointer<CompanionSession> self(this);
    const std::optional<NativeFirstMeeting> meeting = co_await meetingStep(QString::fromLatin1("tick"), std::nullopt);
    if (!meeting || !self)
        co_return std::nullopt;
    if (meeting->complete)
        co_await recordFirstMeeting();
    co_return std::optional<EngineClipRequest>(meeting->clip);
}

QCoro::Task<void> CompanionSession::syncMeetingDiscoveries()
{
    if (!m_capabilities || m_capabilities->features.meetingExperience != true || !m_roomVisit || !m_detail ||
        !m_detail->pack)
        co_return;
    const QPointer<CompanionSession> self(this);
    const QString petID = m_detail->pet.id;
    const QString scene = meetingScene();
    const QSet<QString> kinds = playableKinds(*m_detail);
    const std::shared_ptr<CompanionEngine> engine = m_engine;
    co_await m_meetingExperience.load(*m_client, petID, scene, kinds);
    if (!self || !m_meetingExperience.day())
        co_return;
    co_await tellDiscoveries(engine, discoveryInput(m_engineID, *m_meetingExperience.day()));
}

QCoro::Task<bool> CompanionSession::applyEnvelope(QPointer<CompanionSession> self, QUuid generation, QString petID,
                                                  QString scene, MeetingExperience::PlayReaction apply, QString kind)
{
    if (!self || self->m_generation != generation)
        co_return false;
    const bool shown = co_await apply(kind);
    if (!shown || !self || self->m_generation != generation)
        co_return false;
    co_await self->m_meetingExperience.discover(*self->m_client, petID, scene, kind);
    if (self)
        co_await self->syncMeetingDiscoveries();
    co_return true;
}

QCoro::Task<void> CompanionSession::openEnvelope(NativeRareEnvelope envelope, MeetingExperience::PlayReaction apply)
{
    if (!m_detail)
        co_return;
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const QString petID = m_detail->pet.id;
    const QString scene = meetingScene();
    const MeetingExperience::PlayReaction play = [self, generation, petID, scene, apply](QString kind) {
        return applyEnvelope(self, generation, petID, scene, apply, std::move(kind));
    };
    co_await m_meetingExperience.open(std::move(envelope), *m_client, petID, play);
}

} // namespace palvine
