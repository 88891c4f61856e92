// The session's scene operations: moving to the scene the service now presents, and finding another
// look of the shown room.
#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"

#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Rooms/NativeRoomMediaIdentity.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

QCoro::Task<CompanionDetail> CompanionSession::changeScene(QString sceneID, CancellationToken token)
{
    if (!m_detail)
        throw PalvineError::invalidResponse();
    const QPointer<CompanionSession> self(this);
    const QString companionID = m_detail->pet.id;
    const QUuid generation = m_generation;
    const auto moved = [&] { return !self || !isCurrent(generation) || token.isCancelled(); };
    reset();

    CompanionDetail fetched = co_await m_client->companions().detail(companionID, token);
    if (moved())
        throw CancellationError();
    if (fetched.pet.id != companionID)
        throw PalvineError::invalidResponse();
    const auto scene = CompanionSceneResolver::resolve(fetched);
    if (!scene || scene->id != sceneID)
        throw PalvineError::invalidResponse();
    if (m_writer)
        m_writer->deactivate();
    if (moved())
        throw CancellationError();

    std::shared_ptr<StateWriteCoordinator> writer;
    if (fetched.stateRevision)
        writer = std::make_shared<StateWriteCoordinator>(m_client, companionID, *fetched.stateRevision);
    assignAlways(m_writer, std::move(writer));
    assignAlways(m_detail, std::optional<CompanionDetail>(fetched));
    assign(m_loadedKinds, QSet<QString>());
    assignAlways(m_availableActions, QList<CompanionAction>());

    co_await bootstrapEngine(token);
    if (moved())
        throw CancellationError();
    co_await refreshAffordances(token);
    if (moved())
        throw CancellationError();
    co_return fetched;
}

QCoro::Task<ClientScene> CompanionSession::lookScene(QString look, std::optional<QString> room, CancellationToken token)
{
    if (!m_detail)
        throw PalvineError::invalidResponse();
    const QPointer<CompanionSession> self(this);
    const CompanionDetail shown = *m_detail;
    const QUuid generation = m_generation;
    const auto moved = [&] { return !self || !isCurrent(generation) || token.isCancelled(); };

    CompanionDetail fetched = co_await m_client->companions().detail(shown.pet.id, token);
    if (moved())
        throw PalvineError::invalidResponse();
    if (!NativeRoomMediaIdentity::samePresentedScene(shown, fetched))
        throw PalvineError::invalidResponse();
    if (fetched.pet.settings["trip"].kind() != JSONValue::Kind::null)
        throw PalvineError::invalidResponse();
    if (!fetched.pack || fetched.pack->scenes.isEmpty())
        throw PalvineError::invalidResponse();
    const QString wanted = room.value_or(fetched.pet.sceneId);
    std::optional<ClientScene> match;
    for (const ClientScene& scene : std::as_const(fetched.pack->scenes)) {
        if (scene.roomId == wanted && scene.lookId == look) {
            match = scene;
            break;
        }
    }
    if (!match)
        throw PalvineError::invalidResponse();

    const std::optional<qint64> revision = fetched.stateRevision;
    assignAlways(m_detail, std::optional<CompanionDetail>(std::move(fetched)));
    if (revision && m_writer)
        m_writer->reset(*revision);
    if (moved())
        throw CancellationError();
    co_return ClientScene(*match);
}

} // namespace palvine
