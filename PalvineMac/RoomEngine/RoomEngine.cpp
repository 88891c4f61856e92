#include "PalvineMac/RoomEngine/RoomEngine.h"

#include "PalvineKit/Companion/CompanionEngineBridge.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/Checks/EngineAnswerCheck.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/Detach.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace palvine {

namespace {

// A priority or count from the engine as a whole number: truncated toward zero; anything that is
// not a finite number in range counts as 0.
qint64 wholeNumber(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number)
        return 0;
    const double number = std::trunc(value.number());
    constexpr double limit = 9.0e15;
    return std::isfinite(number) && std::abs(number) < limit ? qint64(number) : 0;
}

JSONValue::Object tickEvent(double at, int hour)
{
    return {{QStringLiteral("type"), JSONValue(QStringLiteral("tick"))},
            {QStringLiteral("at"), JSONValue(at)},
            {QStringLiteral("dtMs"), JSONValue(1000)},
            {QStringLiteral("hour"), JSONValue(hour)}};
}

JSONValue::Object clipEndEvent(const QString& kind, double at)
{
    return {{QStringLiteral("type"), JSONValue(QStringLiteral("clip_end"))},
            {QStringLiteral("kind"), JSONValue(kind)},
            {QStringLiteral("at"), JSONValue(at)}};
}

JSONValue::Object clipRequest(const EngineClipRequest& clip)
{
    return {
        {QStringLiteral("clip"), JSONValue(JSONValue::Object{{QStringLiteral("kind"), JSONValue(clip.kind)},
                                                             {QStringLiteral("priority"), JSONValue(clip.priority)}})}};
}

// The first greeting of a first meeting, by the kind of companion.
QString firstGreeting(const QString& kindWord, const QString& name)
{
    return NativeCopy::format(QStringLiteral("lines.greeting.first_") + kindWord, {{QStringLiteral("name"), name}},
                              NativeCopy::locale());
}

// The moment of a room action: the time and the user's offset from UTC in whole minutes.
JSONValue::Object visitPatch(const QDateTime& now)
{
    const qint64 wholeMinutes = now.toLocalTime().offsetFromUtc() / 60;
    const JSONValue::Object settings{{QStringLiteral("tz_offset_minutes"), JSONValue(double(wholeMinutes))}};
    return {{QStringLiteral("last_seen_at"), JSONValue(now.toUTC().toString(Qt::ISODate))},
            {QStringLiteral("settings"), JSONValue(settings)}};
}

} // namespace

RoomEngine::RoomEngine(MacAppModel& model) : m_model(model), m_lastMediaRead(Clock::shared()->monotonicNow()) {}

RoomEngine::~RoomEngine() = default;

double RoomEngine::nowMs()
{
    return double(Clock::shared()->wallNow().toMSecsSinceEpoch());
}

int RoomEngine::localHour()
{
    return Clock::shared()->wallNow().toLocalTime().time().hour();
}

bool RoomEngine::isCurrent(qint64 epoch, qint64 selectionEpoch) const
{
    return m_model.m_epoch == epoch && m_model.m_selectionEpoch == selectionEpoch;
}

JSONValue RoomEngine::loadedKinds() const
{
    return MacAppModel::jsonStringArray(m_model.m_playback ? m_model.m_playback->readyKinds() : QSet<QString>());
}

const QHash<QString, qint64>& RoomEngine::guideTouchCounts() const
{
    return m_model.m_guideTouchCounts;
}

// Detail reload -------------------------------------------------------------------------------------

namespace {

std::optional<QString> filmedScene(const CompanionDetail& detail)
{
    if (!detail.pack || detail.pack->mode != QLatin1String("film"))
        return std::nullopt;
    const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(detail);
    return scene ? std::optional<QString>(scene->id) : std::nullopt;
}

QList<JSONValue> engineInteractions(const CompanionDetail& detail)
{
    if (!detail.pack)
        return {};
    if (detail.pack->mode == QLatin1String("film")) {
        const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(detail);
        if (scene && scene->interactions)
            return *scene->interactions;
    }
    return detail.pack->interactions;
}

} // namespace

QCoro::Task<void> RoomEngine::reloadDetail()
{
    if (!m_model.m_selectedID)
        co_return;
    const QPointer<RoomEngine> self(this);
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    PalvineClient* client = m_model.m_client;
    std::exception_ptr failure;
    try {
        CompanionDetail fetched = co_await client->companions().detail(*m_model.m_selectedID);
        if (!self || !isCurrent(epoch, selectionEpoch))
            co_return;
        co_await applyReloadedDetail(std::move(fetched), epoch, selectionEpoch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure))
        m_model.showRoomOpenFailure(failure);
}

QCoro::Task<void> RoomEngine::applyReloadedDetail(CompanionDetail fetched, qint64 epoch, qint64 selectionEpoch)
{
    if (!m_model.m_detail)
        throw CancellationError();
    const CompanionDetail open = *m_model.m_detail;
    if (fetched.pet.id != open.pet.id || fetched.pet.kitId() != open.pet.kitId() ||
        filmedScene(fetched) != filmedScene(open))
        throw CancellationError();
    const QPointer<RoomEngine> self(this);
    const JSONValue::Object profile{{QString::fromLatin1("id"), JSONValue(m_model.m_engineID)},
                                    {QString::fromLatin1("kit"), JSONValue(fetched.pet.kitId())},
                                    {QString::fromLatin1("personality"), JSONValue(fetched.pet.personality)},
                                    {QString::fromLatin1("interactions"), JSONValue(engineInteractions(open))}};
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    const QString answer = co_await engine->call(QString::fromLatin1("updateProfile"), JSONValue(profile).jsonString());
    if (!self || !isCurrent(epoch, selectionEpoch))
        throw CancellationError();
    JSONValue state = JSONValue::decode(answer.toUtf8());
    m_model.assign(m_model.m_engineState, std::optional<JSONValue>(std::move(state)));
    CompanionDetail merged = open;
    merged.pet = fetched.pet;
    merged.stateRevision = fetched.stateRevision;
    m_model.assignAlways(m_model.m_detail, std::optional<CompanionDetail>(std::move(merged)));
    if (open.pet.identityVersion != fetched.pet.identityVersion || !(open.pet.settings == fetched.pet.settings)) {
        m_welcome.cancel();
        m_model.assign(m_model.m_welcomeLine, std::optional<QString>());
    }
    if (fetched.stateRevision && open.stateRevision != fetched.stateRevision && m_model.m_writer)
        m_model.m_writer->takeRevision(*fetched.stateRevision);
}

// Driver ---------------------------------------------------------------------------------------------

void RoomEngine::startRoomDriver(qint64 epoch, qint64 selectionEpoch)
{
    if (m_model.m_playback) {
        const QPointer<RoomEngine> self(this);
        auto started = [self, epoch, selectionEpoch](QString kind, std::optional<qint64> durationMs,
                                                     int priority) -> QCoro::Task<void> {
            if (self)
                co_await self->clipStarted(std::move(kind), durationMs.value_or(0), priority, epoch, selectionEpoch);
        };
        auto ended = [self, epoch, selectionEpoch](QString kind) -> QCoro::Task<std::optional<EngineClipRequest>> {
            if (!self)
                co_return std::nullopt;
            std::optional<EngineClipRequest> next = co_await self->clipEnded(std::move(kind), epoch, selectionEpoch);
            co_return next;
        };
        m_model.m_playback->setClipHandlers(std::move(started), std::move(ended));
    }
    restartIdleAtStart(epoch, selectionEpoch);
    m_driver.start([this, epoch, selectionEpoch](CancellationToken token) {
        return runEngineDriver(epoch, selectionEpoch, std::move(token));
    });
}

void RoomEngine::stopRoomDriver()
{
    m_driver.cancel();
}

QCoro::Task<void> RoomEngine::restartIdleAtStart(qint64 epoch, qint64 selectionEpoch)
{
    if (isCurrent(epoch, selectionEpoch) && m_model.m_playback)
        m_model.m_playback->resumeIdle();
    co_return;
}

bool RoomEngine::companionIsIdle() const
{
    const CompanionPlayback* core = m_model.m_playback.get();
    if (!core)
        return false;
    return !core->isArrivalPresenting() && !core->isWorkoutActive() && !core->isTripAway() &&
           !core->isTripTransition() && !m_model.m_changingScene && !core->isHandingOver() && core->isActive() &&
           !m_model.m_sending && !m_model.m_dictating;
}

QCoro::Task<void> RoomEngine::runEngineDriver(qint64 epoch, qint64 selectionEpoch, CancellationToken token)
{
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<Clock> clock = Clock::shared();
    while (true) {
        if (token.isCancelled() || !self || !isCurrent(epoch, selectionEpoch))
            co_return;
        co_await driveOnce(epoch, selectionEpoch);
        try {
            co_await clock->sleep(std::chrono::seconds(1), token);
        } catch (const CancellationError&) {
            co_return;
        }
    }
}

QCoro::Task<void> RoomEngine::driveOnce(qint64 epoch, qint64 selectionEpoch)
{
    // The night and media steps run whether or not the companion is busy; they keep their own guards.
    const QPointer<RoomEngine> self(this);
    co_await applyAutoNight(Clock::shared()->wallNow());
    if (!self || !isCurrent(epoch, selectionEpoch))
        co_return;
    co_await refreshMediaIfDue(epoch, selectionEpoch);
    if (!self || !isCurrent(epoch, selectionEpoch) || !companionIsIdle())
        co_return;
    std::optional<NativeFirstMeeting> meeting =
        co_await m_model.meetingOperation(QString::fromLatin1("tick"), std::nullopt);
    if (!self || !isCurrent(epoch, selectionEpoch))
        co_return;
    if (meeting && meeting->clip) {
        const JSONValue request(clipRequest(*meeting->clip));
        co_await applyEngineOutput(request);
        co_return;
    }
    if (m_model.m_meeting && m_model.m_meeting->complete)
        co_await m_model.recordFirstMeetingIfComplete();
    if (!self || !isCurrent(epoch, selectionEpoch))
        co_return;
    const JSONValue event(tickEvent(nowMs(), localHour()));
    std::optional<JSONValue::Object> answer = co_await sendEngineEvent(event);
    if (self && m_model.m_detail)
        detach(greetReturnVisit(*m_model.m_detail));
    if (!self || !isCurrent(epoch, selectionEpoch) || !answer)
        co_return;
    const JSONValue output(*answer);
    co_await applyEngineOutput(output);
}

// Engine calls --------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::bootstrapEngine(CompanionDetail detail)
{
    m_driver.cancel();
    const QPointer<RoomEngine> self(this);
    const QString previous = m_model.m_engineID;
    const QString current = CompanionEngineBridge::newEngineID();
    m_model.assign(m_model.m_engineID, current);
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    co_await CompanionEngineBridge::disposeQuietly(engine, previous);
    if (!self || m_model.m_engineID != current)
        co_return;
    JSONValue state = co_await CompanionEngineBridge::bootstrap(engine, std::move(detail), current);
    if (!self || m_model.m_engineID != current)
        co_return;
    m_model.assign(m_model.m_engineState, std::optional<JSONValue>(std::move(state)));
}

QCoro::Task<void> RoomEngine::refreshAffordances(CompanionDetail detail)
{
    if (!detail.pack) {
        m_model.assignAlways(m_model.m_availableActions, QList<CompanionAction>());
        co_return;
    }
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    QList<CompanionAction> actions = co_await CompanionEngineBridge::affordances(m_model.m_engine, std::move(detail));
    if (!self || m_model.m_engineID != engineID)
        co_return;
    m_model.assignAlways(m_model.m_availableActions, std::move(actions));
}

QCoro::Task<std::optional<JSONValue::Object>> RoomEngine::sendEngineEvent(JSONValue event)
{
    if (!m_model.m_engineState)
        co_return std::nullopt;
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    const JSONValue::Object input{{QString::fromLatin1("id"), JSONValue(engineID)},
                                  {QString::fromLatin1("event"), event},
                                  {QString::fromLatin1("loadedKinds"), loadedKinds()}};
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    std::optional<JSONValue> answer;
    try {
        const QString text = co_await engine->call(QString::fromLatin1("dispatch"), JSONValue(input).jsonString());
        answer = JSONValue::decode(text.toUtf8());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && m_model.m_engineID == engineID && !isCancellation(failure))
            m_model.setError(NativeCopy::text("shell.companion_interactions_are_unavailable"));
        co_return std::nullopt;
    }
    if (!self || m_model.m_engineID != engineID || answer->kind() != JSONValue::Kind::object)
        co_return std::nullopt;
    JSONValue::Object object = answer->object();
    if (object.contains(QString::fromLatin1("state")))
        m_model.assign(m_model.m_engineState, std::optional<JSONValue>(object.value(QString::fromLatin1("state"))));
    co_return object;
}

QCoro::Task<std::optional<EngineClipRequest>> RoomEngine::reportEngineOperation(QString operation, QString kind,
                                                                                qint64 durationMs, double priority)
{
    if (!m_model.m_engineState)
        co_return std::nullopt;
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    const JSONValue::Object report{
        {QString::fromLatin1("id"), JSONValue(engineID)},   {QString::fromLatin1("operation"), JSONValue(operation)},
        {QString::fromLatin1("kind"), JSONValue(kind)},     {QString::fromLatin1("priority"), JSONValue(priority)},
        {QString::fromLatin1("at"), JSONValue(nowMs())},    {QString::fromLatin1("durationMs"), JSONValue(durationMs)},
        {QString::fromLatin1("loadedKinds"), loadedKinds()}};
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    std::optional<JSONValue> answer;
    try {
        const QString text = co_await engine->call(QString::fromLatin1("queue"), JSONValue(report).jsonString());
        answer = JSONValue::decodeIfValid(text.toUtf8());
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || m_model.m_engineID != engineID || !answer || answer->kind() != JSONValue::Kind::object)
        co_return std::nullopt;
    const JSONValue::Object object = answer->object();

    const JSONValue touchState = object.value(QString::fromLatin1("touchState"));
    if (object.contains(QString::fromLatin1("touchState")) && !touchState.isNull()) {
        QHash<QString, qint64> counts;
        const JSONValue::Object totals = touchState["touch_zones_total"].object();
        for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
            counts.insert(it.key(), wholeNumber(it.value()));
        m_model.assign(m_model.m_guideTouchCounts, std::move(counts));
        // Only the keys the service accepts, well typed; nothing is written when none is left.
        JSONValue::Object patch = EngineAnswerCheck::touchStatePatch(touchState);
        if (!patch.isEmpty())
            co_await saveRoomState(std::move(patch));
        if (!self)
            co_return std::nullopt;
        if (m_model.m_engineID == engineID && m_model.m_detail) {
            const CompanionSummary pet = m_model.m_detail->pet;
            const bool counts = m_model.m_bondAvailable && !pet.kitId().contains(QLatin1String("memorial"));
            const bool marked =
                co_await m_model.m_dayMarks.markDay(QString::fromLatin1("touch_day"), m_model.m_client, pet.id, counts);
            if (!self)
                co_return std::nullopt;
            if (!marked && m_model.m_engineID == engineID)
                m_model.setError(NativeCopy::text("d.syncPending"));
        }
    }
    if (m_model.m_engineID != engineID)
        co_return std::nullopt;

    const JSONValue discovery = object.value(QString::fromLatin1("discovery"));
    const JSONValue touchDiscovery = object.value(QString::fromLatin1("touchDiscovery"));
    if (discovery.isNull() && !touchDiscovery.string().isEmpty() && m_model.m_detail) {
        const CompanionSummary pet = m_model.m_detail->pet;
        const QString scene = CompanionSceneResolver::stageID(*m_model.m_detail);
        const bool marked = co_await m_model.m_dayMarks.markDiscovery(touchDiscovery.string(), scene, m_model.m_client,
                                                                      pet.id, m_model.m_bondAvailable);
        if (!self)
            co_return std::nullopt;
        if (!marked && m_model.m_engineID == engineID)
            m_model.setError(NativeCopy::text("d.syncPending"));
    }
    if (m_model.m_engineID != engineID)
        co_return std::nullopt;

    const JSONValue pending = object.value(QString::fromLatin1("pending"));
    if (pending.kind() == JSONValue::Kind::string)
        m_model.assign(m_model.m_pendingClip, std::optional<QString>(pending.string()));
    else
        m_model.assign(m_model.m_pendingClip, std::optional<QString>());

    const JSONValue next = object.value(QString::fromLatin1("kind"));
    if (next.kind() != JSONValue::Kind::string)
        co_return std::nullopt;
    co_return EngineClipRequest{next.string(), wholeNumber(object.value(QString::fromLatin1("priority")))};
}

QCoro::Task<void> RoomEngine::applyEngineOutput(JSONValue answer)
{
    if (m_model.m_changingScene)
        co_return;
    const JSONValue clip = answer["clip"];
    if (clip.kind() != JSONValue::Kind::object || clip.object().isEmpty() ||
        clip["kind"].kind() != JSONValue::Kind::string)
        co_return;
    const JSONValue priorityValue = clip["priority"];
    const double priority = priorityValue.kind() == JSONValue::Kind::number ? priorityValue.number() : 0.0;
    // A priority that is no finite whole number in range plays nothing.
    if (!std::isfinite(priority) || std::abs(priority) > double(std::numeric_limits<int>::max()))
        co_return;
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    std::optional<EngineClipRequest> request =
        co_await reportEngineOperation(QString::fromLatin1("request"), clip["kind"].string(), 0, priority);
    if (!request || !self || m_model.m_engineID != engineID)
        co_return;
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core || !core->isActive() || core->isHandingOver() || !core->owner())
        co_return;
    if (priority >= 1)
        core->clearScene(false);
    CompanionPlayback::PlayOptions options;
    options.priority = int(std::trunc(priority));
    try {
        co_await core->play(request->kind, std::move(options));
    } catch (...) {
        // A clip the stage cannot show now is dropped; the engine asks again.
    }
}

void RoomEngine::clearToIdle()
{
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    auto clear = [](QPointer<RoomEngine> engine, QString id) -> QCoro::Task<void> {
        if (engine && engine->m_model.m_engineID == id)
            co_await engine->reportEngineOperation(QString::fromLatin1("clear"), QString::fromLatin1("idle"), 0, 0);
    };
    clear(self, engineID);
}

// Clip events ---------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::clipStarted(QString kind, qint64 durationMs, qint64 priority, qint64 epoch,
                                          qint64 selectionEpoch)
{
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core)
        co_return;
    if (m_model.m_changingScene && core->sceneID() != std::optional<QString>(currentSceneID()))
        co_return;
    if (!isCurrent(epoch, selectionEpoch))
        co_return;
    visitCheckAfterClipStart(core->owner(), epoch, selectionEpoch);
    co_await reportEngineOperation(QString::fromLatin1("started"), kind, durationMs, double(priority));
    if (!self)
        co_return;
    if (m_reactionNotice == NativeCopy::text("lines.meeting.seen")) {
        m_reactionNotice.reset();
        emit m_model.changed();
    }
    co_await m_model.meetingOperation(QString::fromLatin1("snapshot"), std::nullopt);
    if (!self || !m_model.m_soundEnabled)
        co_return;
    // Once per opening, a person's welcome is spoken when the first meeting reaches its greeting.
    const std::optional<QUuid> owner = core->owner();
    if (!m_model.selectedCompanionIsHumanOrMemorial() || m_model.m_welcomeAutoAttempted || m_model.m_hasSpoken ||
        !m_model.m_meeting || !m_model.m_meeting->greetingPresented.value_or(false) || !owner)
        co_return;
    m_model.assign(m_model.m_welcomeAutoAttempted, true);
    playWelcomeLine(*owner);
}

QCoro::Task<std::optional<EngineClipRequest>> RoomEngine::clipEnded(QString kind, qint64 epoch, qint64 selectionEpoch)
{
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core)
        co_return std::nullopt;
    if (m_model.m_changingScene && core->sceneID() != std::optional<QString>(currentSceneID()))
        co_return std::nullopt;
    if (!isCurrent(epoch, selectionEpoch) || !core->isActive())
        co_return std::nullopt;
    std::optional<EngineClipRequest> next = co_await reportEngineOperation(QString::fromLatin1("ended"), kind, 0, 0);
    if (!self)
        co_return std::nullopt;
    const JSONValue event(clipEndEvent(kind, nowMs()));
    co_await sendEngineEvent(event);
    if (!self || !isCurrent(epoch, selectionEpoch))
        co_return std::nullopt;
    co_return next;
}

// Visits ---------------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::visitCheckAfterClipStart(std::optional<QUuid> owner, qint64 epoch, qint64 selectionEpoch)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!isCurrent(epoch, selectionEpoch) || !core || core->owner() != owner || !core->isActive())
        co_return;
    co_await recordRoomVisit();
}

QCoro::Task<void> RoomEngine::recordRoomVisit()
{
    const QPointer<RoomEngine> self(this);
    PalvineClient* client = m_model.m_client;
    if (m_model.m_meetingSaveFailed && m_model.m_selectedID && m_model.m_writer) {
        const QString engineID = m_model.m_engineID;
        std::optional<CompanionDetail> fetched;
        try {
            fetched = co_await client->companions().detail(*m_model.m_selectedID);
        } catch (...) {
            if (self && m_model.m_engineID == engineID)
                m_model.assign(m_model.m_visitNotice, std::optional<QString>(NativeCopy::text("native.visitFailed")));
            co_return;
        }
        if (!self || m_model.m_engineID != engineID || !fetched->stateRevision || !m_model.m_writer)
            co_return;
        m_model.m_writer->takeRevision(*fetched->stateRevision);
        m_model.assign(m_model.m_meetingSaveFailed, false);
        co_await m_model.recordFirstMeetingIfComplete();
        co_return;
    }

    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!m_model.m_roomVisitsAvailable || !m_model.m_selectedID || !core || !core->isActive() || m_model.m_roomVisit ||
        m_model.m_recordingVisit)
        co_return;
    const QUuid visitID = m_model.m_roomVisitID;
    const auto now = Clock::shared()->monotonicNow();
    if (m_visitBackoffFor == visitID && now < m_visitRetryAt)
        co_return;
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QString companionID = *m_model.m_selectedID;
    m_model.assign(m_model.m_recordingVisit, true);
    std::optional<NativeRoomVisit> visit;
    try {
        visit = co_await client->room().recordVisit(companionID, visitID);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        if (!isCancellation(failure) && isCurrent(epoch, selectionEpoch)) {
            m_model.assign(m_model.m_visitNotice, std::optional<QString>(NativeCopy::text("native.visitFailed")));
            // 5 s after the first failure, doubling up to 5 minutes.
            if (m_visitBackoffFor != visitID) {
                m_visitBackoffFor = visitID;
                m_visitFailures = 0;
            }
            m_visitFailures = std::min(m_visitFailures + 1, 7);
            const auto delay = std::min<std::chrono::seconds>(std::chrono::seconds(5 << (m_visitFailures - 1)),
                                                              std::chrono::minutes(5));
            m_visitRetryAt = Clock::shared()->monotonicNow() + delay;
        }
        clearFlag(Flag::recordingVisit, epoch, selectionEpoch);
        co_return;
    }
    if (!self)
        co_return;
    if (isCurrent(epoch, selectionEpoch) && m_model.m_roomVisitID == visitID) {
        m_model.assign(m_model.m_roomVisit, visit);
        m_model.assign(m_model.m_visitNotice, std::optional<QString>());
        if (!visit->metAt && visit->firstMeetingEntryAt) {
            co_await m_model.meetingOperation(QString::fromLatin1("begin"), visit->firstMeetingEntryAt);
            if (!self)
                co_return;
            if (isCurrent(epoch, selectionEpoch) && !m_model.m_hasSpoken) {
                const char* kindWord = m_model.selectedCompanionIsMemorial()          ? "memorial"
                                       : m_model.selectedCompanionIsHumanOrMemorial() ? "person"
                                                                                      : "animal";
                const QString line = firstGreeting(QString::fromLatin1(kindWord), m_model.selectedCompanionName());
                m_model.assign(m_model.m_welcomeLine, std::optional<QString>(line));
                startOpeningGreeting(companionID, epoch, selectionEpoch);
            }
        }
    }
    clearFlag(Flag::recordingVisit, epoch, selectionEpoch);
    if (isCurrent(epoch, selectionEpoch))
        co_await discoverMeetingKinds();
}

// Room actions ---------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::performAction(CompanionAction action, QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core)
        co_return;
    core->endNight();
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QString scene = currentSceneID();
    const QString kind = action.requires_;
    const QPointer<RoomEngine> self(this);
    if (!core->hasReadyFile(kind)) {
        const bool waited = co_await waitForActionFootage(kind, selectionEpoch, scene, owner);
        if (!self || !waited)
            co_return;
    }
    if (m_model.m_selectionEpoch != selectionEpoch || currentSceneID() != scene)
        co_return;
    if (m_model.m_sending || ViewEnvironment::shared().reduceMotion()) {
        // Reduce motion refuses every action; the user is told why rather than left guessing.
        if (!m_model.m_sending)
            m_model.setError(NativeCopy::text("shell.room_actions_rest_while_reduce_motion_is_on"));
        co_return;
    }
    bool offered = false;
    for (const CompanionAction& available : std::as_const(m_model.m_availableActions))
        offered = offered || (available.id == action.id && available.requires_ == kind);
    if (m_model.m_changingScene || core->owner() != std::optional<QUuid>(owner) || !offered ||
        !core->hasReadyFile(kind)) {
        m_model.setError(NativeCopy::text("shell.this_action_has_not_loaded_yet"));
        co_return;
    }
    if (!m_model.m_detail || !m_model.m_detail->pack)
        co_return;

    const QString engineID = m_model.m_engineID;
    std::optional<JSONValue> answer;
    try {
        const JSONValue::Object input{
            {QString::fromLatin1("id"), JSONValue(engineID)},
            {QString::fromLatin1("kit"), JSONValue(m_model.m_detail->pet.kitId())},
            {QString::fromLatin1("pack"), coding::encode(*m_model.m_detail->pack, coding::wire)},
            {QString::fromLatin1("sceneId"), JSONValue(currentSceneID())},
            {QString::fromLatin1("actionId"), JSONValue(action.id)},
            {QString::fromLatin1("loadedKinds"), loadedKinds()},
            {QString::fromLatin1("at"), JSONValue(nowMs())},
            {QString::fromLatin1("hour"), JSONValue(localHour())}};
        const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
        const QString text = co_await engine->call(QString::fromLatin1("action"), JSONValue(input).jsonString());
        answer = JSONValue::decode(text.toUtf8());
    } catch (...) {
        if (self && !isCancellation(std::current_exception()))
            m_model.setError(NativeCopy::text("shell.this_action_is_unavailable_wait_for_its_footage_to_load"));
        co_return;
    }
    if (!self || m_model.m_changingScene || m_model.m_engineID != engineID || m_model.m_playback != core ||
        core->owner() != std::optional<QUuid>(owner) || answer->kind() != JSONValue::Kind::object)
        co_return;
    // An answer without a state keeps the one the engine gave last: an absent state would silence
    // every later clip report of this engine instance.
    if (answer->object().contains(QString::fromLatin1("state")))
        m_model.assign(m_model.m_engineState, std::optional<JSONValue>((*answer)["state"]));
    const JSONValue output = *answer;
    co_await applyEngineOutput(output);
    if (!self)
        co_return;
    co_await saveRoomState(visitPatch(Clock::shared()->wallNow()));
}

// State ------------------------------------------------------------------------------------------------

QCoro::Task<bool> RoomEngine::saveRoomState(JSONValue::Object patch)
{
    // A save made while the welcome line is fetched waits for it instead of being lost.
    if (m_welcomeVoice.busy() && !co_await waitForWelcomeVoice(m_model.m_selectionEpoch))
        co_return false;
    const std::shared_ptr<StateWriteCoordinator> writer = m_model.m_writer;
    if (!writer || !m_model.m_selectedID) {
        m_model.setError(NativeCopy::text("shell.room_state_could_not_be_saved_reopen_it_and_try_again"));
        co_return false;
    }
    const QPointer<RoomEngine> self(this);
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QString selectedID = *m_model.m_selectedID;
    std::exception_ptr failure;
    try {
        co_await writer->write(std::move(patch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    const bool sameSelection =
        m_model.m_selectionEpoch == selectionEpoch && m_model.m_selectedID == std::optional<QString>(selectedID);
    if (!failure)
        co_return sameSelection;
    if (!sameSelection)
        co_return false;
    const std::optional<PalvineError> error = palvineError(failure);
    if (error && error->kind() == PalvineError::Kind::server && error->status() == 409) {
        std::optional<MacCompanion> companion;
        for (const MacCompanion& candidate : std::as_const(m_model.m_companions)) {
            if (candidate.id() == selectedID) {
                companion = candidate;
                break;
            }
        }
        if (companion) {
            const QPointer<MacAppModel> model(&m_model);
            co_await m_model.openCompanion(*companion);
            if (!model)
                co_return false;
        }
        m_model.setError(NativeCopy::text("shell.this_space_changed_elsewhere_the_latest_state_is_loaded_and_your_"));
        co_return false;
    }
    m_model.setError(NativeCopy::text("shell.state_could_not_be_saved_try_again_later"));
    co_return false;
}

void RoomEngine::clearFlag(Flag flag, qint64 epoch, qint64 selectionEpoch)
{
    if (!isCurrent(epoch, selectionEpoch))
        return;
    bool& field = flag == Flag::changingScene ? m_model.m_changingScene : m_model.m_recordingVisit;
    m_model.assign(field, false);
}

QCoro::Task<void> RoomEngine::loadMemories()
{
    if (!m_model.m_selectedID || !m_model.m_authenticated || m_model.m_memoriesLoading)
        co_return;
    const QPointer<RoomEngine> self(this);
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    m_model.assign(m_model.m_memoriesLoading, true);
    m_model.assign(m_model.m_memoriesError, std::optional<QString>());
    PalvineClient* client = m_model.m_client;
    std::exception_ptr failure;
    QList<CompanionMemory> loaded;
    try {
        loaded = co_await client->chatHistory().memories(*m_model.m_selectedID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure && isCurrent(epoch, selectionEpoch)) {
        QList<MacMemory> memories;
        for (const CompanionMemory& memory : std::as_const(loaded))
            memories.append(MacMemory{memory});
        m_model.assignAlways(m_model.m_memories, std::move(memories));
    } else if (failure && !isCancellation(failure) && isCurrent(epoch, selectionEpoch)) {
        m_model.assign(m_model.m_memoriesError, std::optional<QString>(NativeCopy::text("r3.memoryError")));
    }
    finishMemoriesLoad(epoch, selectionEpoch);
}

void RoomEngine::finishMemoriesLoad(qint64 epoch, qint64 selectionEpoch)
{
    m_model.assign(m_model.m_memoriesLoading, false);
    if (isCurrent(epoch, selectionEpoch))
        m_model.assign(m_model.m_memoriesLoaded, true);
}

} // namespace palvine
