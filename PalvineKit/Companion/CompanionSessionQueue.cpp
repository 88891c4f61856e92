// The session's clip-queue step with the engine, and the background work it and others start.
#include "PalvineKit/Companion/CompanionSession.h"

#include "PalvineKit/Companion/CompanionSessionResult.h"
#include "PalvineKit/Companion/FailureText.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/Checks/EngineAnswerCheck.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Detach.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace palvine {

const auto& CompanionSession::Result::codingFields()
{
    using coding::field;
    using R = CompanionSession::Result;
    static const auto fields =
        std::make_tuple(field("kind", &R::kind), field("priority", &R::priority), field("pending", &R::pending),
                        field("discovery", &R::discovery), field("touchState", &R::touchState),
                        field("touchLine", &R::touchLine), field("touchDiscovery", &R::touchDiscovery));
    return fields;
}

} // namespace palvine

PALVINE_CODING_DEFINE(palvine::CompanionSession::Result);

namespace palvine {

namespace {

QString queueInput(const QString& engineID, const QString& operation, const QString& kind, qint64 priority,
                   const QSet<QString>& loadedKinds, const std::optional<qint64>& durationMs)
{
    JSONValue::Array loaded;
    for (const QString& loadedKind : loadedKinds)
        loaded.append(JSONValue(loadedKind));
    JSONValue::Object input{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("operation"), JSONValue(operation)},
        {QStringLiteral("kind"), JSONValue(kind)},
        {QStringLiteral("priority"), JSONValue(double(priority))},
        {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))},
        {QStringLiteral("loadedKinds"), JSONValue(loaded)},
    };
    if (durationMs)
        input.insert(QStringLiteral("durationMs"), JSONValue(double(*durationMs)));
    return JSONValue(input).jsonString();
}

// A count toward zero; what has no whole value counts 0, and the extremes are clamped.
qint64 wholeCount(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number || std::isnan(value.number()))
        return 0;
    const double truncated = std::trunc(value.number());
    constexpr double limit = 9.2e18; // inside the 64-bit range, with room for rounding
    if (truncated >= limit)
        return std::numeric_limits<qint64>::max();
    if (truncated <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(truncated);
}

QString localText(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

} // namespace

bool CompanionSession::claimAutoWelcome()
{
    if (m_welcomeAutoAttempted || m_hasSpoken || !m_welcomeLine)
        return false;
    if (!m_meeting || !m_meeting->greetingPresented.value_or(false))
        return false;
    assign(m_welcomeAutoAttempted, true);
    return true;
}

void CompanionSession::runInBackground(std::function<QCoro::Task<void>(CancellationToken)> operation)
{
    const QUuid id = QUuid::createUuid();
    const CancellationSource source;
    // Stored before the work starts, so that its own removal always finds it.
    m_backgroundTasks.insert(id, source);
    emit changed();
    detach(runBackground(QPointer<CompanionSession>(this), id, std::move(operation), source.token()));
}

QCoro::Task<void> CompanionSession::runBackground(QPointer<CompanionSession> self, QUuid id,
                                                  std::function<QCoro::Task<void>(CancellationToken)> operation,
                                                  CancellationToken token)
{
    try {
        co_await operation(token);
    } catch (...) {
        // Background work reports through the session's own fields.
    }
    if (self && self->m_backgroundTasks.remove(id) > 0)
        emit self->changed();
}

QCoro::Task<void> CompanionSession::markChatDay(CompanionSummary summary, QUuid generation)
{
    const QPointer<CompanionSession> self(this);
    const bool allowed =
        m_capabilities && m_capabilities->features.bond && !summary.kitId().contains(QLatin1String("memorial"));
    const bool marked = co_await m_dayMarks.markDay(QString::fromLatin1("chat_day"), m_client, summary.id, allowed);
    if (self && !marked && isCurrent(generation))
        setError(localText("d.syncPending"));
}

bool CompanionSession::dayMarkCounts(bool touchDay) const
{
    if (!m_capabilities || !m_capabilities->features.bond)
        return false;
    return !touchDay || !m_detail || !m_detail->pet.kitId().contains(QLatin1String("memorial"));
}

void CompanionSession::applyTouchCounts(const JSONValue& touchState)
{
    QHash<QString, qint64> counts;
    const JSONValue totals =
        touchState.kind() == JSONValue::Kind::object ? touchState["touch_zones_total"] : JSONValue();
    if (totals.kind() == JSONValue::Kind::object) {
        const JSONValue::Object zones = totals.object();
        for (auto zone = zones.cbegin(); zone != zones.cend(); ++zone)
            counts.insert(zone.key(), wholeCount(zone.value()));
    }
    assign(m_guideTouchCounts, std::move(counts));
}

QCoro::Task<void> CompanionSession::reportDiscovery(QPointer<CompanionSession> self, QUuid generation, QString petID,
                                                    QString scene, QString discovery)
{
    if (!self || self->m_generation != generation)
        co_return;
    co_await self->m_meetingExperience.discover(*self->m_client, petID, scene, discovery);
}

QCoro::Task<std::optional<EngineClipRequest>> CompanionSession::queueStep(QString operation, QString kind,
                                                                          qint64 priority,
                                                                          std::optional<qint64> durationMs,
                                                                          CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const auto moved = [&] { return !self || m_generation != generation; };
    const QString input = queueInput(m_engineID, operation, kind, priority, m_loadedKinds, durationMs);
    const QString answer = co_await m_engine->call(QString::fromLatin1("queue"), input);
    if (moved() || token.isCancelled())
        throw CancellationError();
    const Result result = coding::decode<Result>(answer.toUtf8());

    if (result.touchState && m_writer) {
        applyTouchCounts(*result.touchState);
        const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
        JSONValue::Object patch = EngineAnswerCheck::touchStatePatch(*result.touchState);
        std::exception_ptr failure;
        try {
            co_await writer->write(std::move(patch));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && !isSilentCancellation(failure) && !moved())
            setError(localText("shell.your_progress_was_not_saved_reopen_the_room_to_continue"));
        if (moved())
            throw CancellationError();
        if (m_detail) {
            const QString petID = m_detail->pet.id;
            const bool marked =
                co_await m_dayMarks.markDay(QString::fromLatin1("touch_day"), m_client, petID, dayMarkCounts(true));
            if (!self)
                throw CancellationError();
            if (!marked)
                setError(localText("d.syncPending"));
        }
    }

    if (result.touchLine && m_detail)
        deliverTouchLine(generation, *result.touchLine, *m_detail);

    std::optional<QString> scene;
    if (m_detail) {
        const auto resolved = CompanionSceneResolver::resolve(*m_detail);
        scene = resolved ? resolved->id : m_detail->pet.sceneId;
    }
    if (!result.discovery && result.touchDiscovery && m_detail) {
        const QString petID = m_detail->pet.id;
        const bool marked =
            co_await m_dayMarks.markDiscovery(*result.touchDiscovery, *scene, m_client, petID, dayMarkCounts(false));
        if (!marked && !moved())
            setError(localText("d.syncPending"));
    }
    if (moved())
        throw CancellationError();

    if (result.discovery && m_detail)
        detach(reportDiscovery(self, generation, m_detail->pet.id, *scene, *result.discovery));

    assign(m_pendingClip, result.pending);

    if (operation == QLatin1String("started")) {
        if (m_reactionUnavailableReason == localText("lines.meeting.seen"))
            assign(m_reactionUnavailableReason, std::optional<QString>());
        co_await meetingStep(QString::fromLatin1("snapshot"), std::nullopt, token);
    }

    if (!result.kind)
        co_return std::nullopt;
    co_return EngineClipRequest{*result.kind, result.priority.value_or(0)};
}

QCoro::Task<std::optional<QString>> CompanionSession::queueStepKind(QString operation, QString kind, qint64 priority,
                                                                    std::optional<qint64> durationMs,
                                                                    CancellationToken token)
{
    const std::optional<EngineClipRequest> next =
        co_await queueStep(std::move(operation), std::move(kind), priority, durationMs, std::move(token));
    if (!next)
        co_return std::nullopt;
    co_return QString(next->kind);
}

} // namespace palvine
