// The session's profile updates: a changed companion told to the running engine, and the refreshes
// that fetch it from the service.
#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"

#include "PalvineKit/Companion/CompanionEngineBridge.h"
#include "PalvineKit/Companion/FailureText.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

bool CompanionSession::sameSetting(const CompanionDetail& current, const CompanionDetail& next)
{
    return next.pet.id == current.pet.id && next.pet.kitId() == current.pet.kitId() &&
           CompanionEngineBridge::sceneID(next) == CompanionEngineBridge::sceneID(current);
}

QCoro::Task<void> CompanionSession::applyProfile(CompanionDetail detail, QSet<QString> loadedKinds,
                                                 CancellationToken token)
{
    if (!m_detail || !sameSetting(*m_detail, detail))
        throw PalvineError::invalidResponse();
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const QString input = CompanionEngineBridge::profileInput(detail, detail, m_engineID).jsonString();
    JSONValue state = co_await CompanionEngineBridge::updateProfile(m_engine, input);
    if (!self || !isCurrent(generation) || token.isCancelled())
        throw CancellationError();
    assign(m_engineState, std::optional<JSONValue>(std::move(state)));
    const std::optional<qint64> revision = detail.stateRevision;
    assignAlways(m_detail, std::optional<CompanionDetail>(std::move(detail)));
    assign(m_loadedKinds, std::move(loadedKinds));
    if (revision && m_writer)
        m_writer->reset(*revision);
    co_await refreshAffordances(token);
}

QCoro::Task<void> CompanionSession::updateProfile(CompanionDetail fetched, CancellationToken token)
{
    if (!m_detail || !sameSetting(*m_detail, fetched))
        throw CancellationError();
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const QString input = CompanionEngineBridge::profileInput(fetched, *m_detail, m_engineID).jsonString();
    JSONValue state = co_await CompanionEngineBridge::updateProfile(m_engine, input);
    if (!self || !isCurrent(generation) || token.isCancelled() || !m_detail)
        throw CancellationError();
    assign(m_engineState, std::optional<JSONValue>(std::move(state)));

    const CompanionDetail old = *m_detail;
    CompanionDetail updated = old;
    updated.pet = fetched.pet;
    updated.stateRevision = fetched.stateRevision;
    assignAlways(m_detail, std::optional<CompanionDetail>(std::move(updated)));

    if (fetched.pet.identityVersion != old.pet.identityVersion || fetched.pet.settings != old.pet.settings) {
        // The greeting and the lines were made for the companion as it was.
        m_roomLines.reset();
        assign(m_welcomeLine, std::optional<QString>());
        std::exchange(m_welcomeTask, CancellationSource()).cancel();
        m_welcomeVoice.cancel();
    }
    if (fetched.stateRevision && fetched.stateRevision != old.stateRevision && m_writer)
        m_writer->reset(*fetched.stateRevision);
}

QCoro::Task<std::optional<CompanionDetail>> CompanionSession::refreshDetail(CancellationToken token)
{
    if (!m_detail)
        co_return std::nullopt;
    const QPointer<CompanionSession> self(this);
    const CompanionDetail old = *m_detail;
    const QUuid generation = m_generation;
    CompanionDetail fetched = co_await m_client->companions().detail(old.pet.id, token);
    if (!self || !isCurrent(generation) || token.isCancelled())
        throw CancellationError();
    if (!sameSetting(old, fetched))
        throw CancellationError();
    co_await updateProfile(fetched, token);
    if (fetched.mediaRevision == old.mediaRevision)
        co_return std::nullopt;
    co_return fetched;
}

QCoro::Task<void> CompanionSession::refreshRoomStatus(CancellationToken token)
{
    if (!m_detail)
        co_return;
    const QPointer<CompanionSession> self(this);
    const QUuid generation = m_generation;
    const QString id = m_detail->pet.id;
    std::exception_ptr failure;
    try {
        CompanionDetail fetched = co_await m_client->companions().detail(id, token);
        if (self && isCurrent(generation))
            co_await updateProfile(std::move(fetched), token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure && !isSilentCancellation(failure))
        setError(NativeCopy::text(QString::fromLatin1("r1.roomStatusFailure"), NativeCopy::locale()));
}

QCoro::Task<StateResponse> CompanionSession::writeState(JSONValue::Object patch)
{
    if (!m_writer)
        throw PalvineError::invalidResponse();
    const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
    StateResponse response = co_await writer->write(std::move(patch));
    co_return response;
}

} // namespace palvine
