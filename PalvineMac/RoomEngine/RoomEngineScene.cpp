#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeLookTransition.h"
#include "PalvineModels/Rooms/NativeRoomMediaIdentity.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

bool hasReadyClip(const ClientScene& scene, const QString& kind)
{
    for (const ClientClip& clip : scene.clips) {
        if (clip.kind == kind && clip.status == QLatin1String("ready") && clip.url)
            return true;
    }
    return false;
}

bool awayOnTrip(const CompanionDetail& detail)
{
    return !detail.pet.settings["trip"].isNull();
}

QString settingsLook(const CompanionDetail& detail)
{
    return detail.pet.settings["look"].string();
}

// The move the service stores: the room under "scene_id", the look under "settings".
JSONValue::Object scenePatch(const ClientScene& target)
{
    const JSONValue::Object settings{{QStringLiteral("look"), JSONValue(target.lookId)}};
    return {{QStringLiteral("scene_id"), JSONValue(target.roomId)}, {QStringLiteral("settings"), JSONValue(settings)}};
}

} // namespace

struct RoomEngine::SceneChange {
    QUuid id;
    qint64 epoch = 0;
    qint64 selectionEpoch = 0;
    int generation = 0;
    QUuid journey;
    QUuid owner;
    QString companionID;
    QString account;
    std::shared_ptr<StateWriteCoordinator> writer;
    std::shared_ptr<CompanionPlayback> core;
};

void RoomEngine::setSceneMedia(std::shared_ptr<SceneMedia> media)
{
    m_sceneMedia = std::move(media);
}

std::shared_ptr<SceneMedia> RoomEngine::sceneMedia()
{
    if (!m_sceneMedia) {
        auto cache = std::make_shared<MediaCache>(latin("scene-media"), MediaCache::maximumStoreBytes);
        const QUrl base = m_model.m_configuration.baseURL;
        // The client's resolver: the service's own clip addresses need its origin and account media.
        const NativeMediaResolver resolver = m_model.m_client->media();
        SceneMedia::Fetch fetch = [base, resolver](QUrl address) -> QCoro::Task<QByteArray> {
            QByteArray bytes = co_await resolver.data(base.resolved(address));
            co_return bytes;
        };
        m_sceneMedia = std::make_shared<SceneMedia>(std::move(cache), std::move(fetch));
    }
    return m_sceneMedia;
}

std::optional<QString> RoomEngine::currentRoomID() const
{
    if (!m_model.m_detail)
        return std::nullopt;
    const CompanionDetail& detail = *m_model.m_detail;
    if (detail.pack && detail.pack->mode == QLatin1String("film")) {
        if (const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(detail))
            return scene->roomId;
    }
    return detail.pet.sceneId;
}

std::optional<ClientScene> RoomEngine::baseScene(const QString& roomID) const
{
    if (!m_model.m_detail || !m_model.m_detail->pack)
        return std::nullopt;
    for (const ClientScene& scene : m_model.m_detail->pack->scenes) {
        if (scene.roomId == roomID && scene.lookId == QLatin1String("base"))
            return scene;
    }
    return std::nullopt;
}

void RoomEngine::finishSceneChange(const QUuid& changeID)
{
    if (m_model.m_sceneChangeID == changeID && m_model.m_changingScene)
        m_model.assign(m_model.m_changingScene, false);
}

// Room load ------------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::loadRoom(CompanionDetail detail, qint64 selectionEpoch)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (m_model.m_selectionEpoch != selectionEpoch)
        co_return;
    noteOpening();
    if (!core)
        co_return;
    const QPointer<RoomEngine> self(this);
    const bool filmed = detail.pack && detail.pack->mode == QLatin1String("film");
    CompanionPlayback::SceneSetup setup;
    setup.scene = filmed ? CompanionSceneResolver::resolve(detail) : std::nullopt;
    if (!filmed && detail.pack)
        setup.clips = detail.pack->clips;
    setup.kit = detail.pet.kitId();
    if (detail.pack) {
        setup.voice = detail.pack->voice;
        setup.interactions = detail.pack->interactions;
    }
    const std::optional<ClientScene> scene = setup.scene;
    std::optional<ClientHub> hub;
    if (detail.pack)
        hub = detail.pack->hub;
    core->setTripAwayFlag(awayOnTrip(detail));
    std::shared_ptr<SceneMedia> media;
    try {
        media = sceneMedia();
    } catch (...) {
        // Without a cache folder the room cannot load its media; the stage says nothing loaded.
        co_return;
    }
    const int generation = co_await core->beginScene(std::move(setup), media);
    // The previous room's files become evictable; this room pins its own as they load.
    media->unpinAll();
    if (!self || core->generation() != generation)
        co_return;
    core->applySceneLayout(scene, hub);
    try {
        co_await core->loadStageScene(scene, hub, generation, media, false);
    } catch (...) {
        // The load reports what the user should know on the stage.
    }
}

// Scene change ---------------------------------------------------------------------------------------

bool RoomEngine::changeHolds(const SceneChange& change) const
{
    const CompanionPlayback& core = *change.core;
    return m_model.m_sceneChangeID == change.id && isCurrent(change.epoch, change.selectionEpoch) &&
           m_model.m_playback == change.core && core.generation() == change.generation &&
           core.sceneJourneyID() == change.journey && core.owner() == std::optional<QUuid>(change.owner) &&
           core.isActive() && m_model.m_authenticated;
}

bool RoomEngine::stageHolds(const SceneChange& change) const
{
    return isCurrent(change.epoch, change.selectionEpoch) && m_model.m_playback == change.core &&
           change.core->owner() == std::optional<QUuid>(change.owner);
}

// The checks before a change; true when it must not begin.
bool RoomEngine::refuseSceneChange(const ClientScene& target)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!m_model.m_detail || awayOnTrip(*m_model.m_detail) || !core || core->isTripAway() || core->isTripTransition()) {
        m_model.setError(NativeCopy::text("b2.trip_away"));
        return true;
    }
    // No workout playback of its own can be stopped from here: a workout holds the stage.
    if (core->isWorkoutActive()) {
        m_model.setError(NativeCopy::text("space.daily_tools.busy"));
        return true;
    }
    if (m_model.m_changingScene || m_model.m_sending || !core->isActive() || !hasReadyClip(target, latin("idle")))
        return true;
    const CompanionDetail& detail = *m_model.m_detail;
    if (!detail.pack)
        return true;
    for (const ClientScene& scene : detail.pack->scenes) {
        if (scene.id == target.id)
            return false;
    }
    return true;
}

QCoro::Task<void> RoomEngine::changeScene(ClientScene target)
{
    if (refuseSceneChange(target))
        co_return;
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!m_model.m_selectedID || !m_model.m_writer || !m_model.m_user || !core->owner())
        co_return;
    const CompanionDetail& detail = *m_model.m_detail;
    const bool filmed = detail.pack->mode == QLatin1String("film");
    const std::optional<ClientScene> current = filmed ? CompanionSceneResolver::resolve(detail) : std::nullopt;
    const QPointer<RoomEngine> self(this);
    if (current && current->lookId != QLatin1String("base") && current->roomId != target.roomId) {
        // Across rooms only from the base look: first back to this room's base look.
        const std::optional<ClientScene> bridge = baseScene(current->roomId);
        if (!bridge) {
            m_model.setError(NativeCopy::text("b2.look_bridge_wait"));
            co_return;
        }
        co_await changeScene(*bridge);
        if (self && m_model.m_detail && settingsLook(*m_model.m_detail) == QLatin1String("base"))
            co_await changeScene(std::move(target));
        co_return;
    }
    if (current && (!NativeLookTransition::available(*current, target) ||
                    (current->lookId != QLatin1String("base") && !core->hasReadyFile(latin("look_out"))))) {
        m_model.setError(NativeCopy::text("b2.look_bridge_wait"));
        co_return;
    }

    SceneChange change;
    change.id = QUuid::createUuid();
    change.epoch = m_model.m_epoch;
    change.selectionEpoch = m_model.m_selectionEpoch;
    change.generation = core->generation();
    change.owner = *core->owner();
    change.companionID = *m_model.m_selectedID;
    change.account = m_model.m_user->id;
    change.writer = m_model.m_writer;
    change.core = core;
    m_model.assign(m_model.m_sceneChangeID, change.id);
    m_model.assign(m_model.m_changingScene, true);
    m_model.stopReply();
    core->clearScene(false);
    change.journey = core->sceneJourneyID();

    std::exception_ptr failure;
    try {
        co_await runSceneChange(change, std::move(target));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        co_await failSceneChange(change, failure);
    if (self)
        finishSceneChange(change.id);
}

QCoro::Task<void> RoomEngine::runSceneChange(SceneChange change, ClientScene target)
{
    const QPointer<RoomEngine> self(this);
    auto holds = [&] {
        if (!self || !changeHolds(change))
            throw CancellationError();
    };
    co_await change.core->stopSpeakingAndWait();
    holds();
    co_await reportEngineOperation(latin("clear"), latin("idle"), 0, 0);
    holds();
    co_await change.writer->write(scenePatch(target));
    holds();
    CompanionDetail fresh = co_await m_model.m_client->companions().detail(change.companionID);
    holds();
    std::optional<ClientScene> resolved;
    if (fresh.pet.id == change.companionID && fresh.pack && fresh.pack->mode == QLatin1String("film"))
        resolved = CompanionSceneResolver::resolve(fresh);
    if (!resolved || resolved->id != target.id)
        throw PalvineError::invalidResponse();

    // The next scene is prepared completely off screen while the live stage keeps playing.
    const std::shared_ptr<SceneMedia> media = sceneMedia();
    const std::shared_ptr<CompanionPlayback> staging = change.core->makeStaging();
    staging->setTripAwayFlag(false);
    CompanionPlayback::SceneSetup setup;
    setup.scene = resolved;
    setup.kit = fresh.pet.kitId();
    setup.voice = fresh.pack->voice;
    setup.interactions = fresh.pack->interactions;
    const int staged = co_await staging->beginScene(std::move(setup), media);
    holds();
    bool hasPoster = false;
    if (staging->generation() == staged) {
        staging->applySceneLayout(resolved, std::nullopt);
        hasPoster = co_await staging->loadStageScene(resolved, std::nullopt, staged, media, true);
        holds();
    }
    const bool animated = !ViewEnvironment::shared().reduceMotion();
    co_await change.core->adoptStage(staging, *resolved, animated, hasPoster, false, false, {});

    // Afterwards only the selection and the stage's owner matter.
    if (!self || !stageHolds(change))
        co_return;
    change.writer->deactivate();
    m_model.assignAlways(m_model.m_detail, std::optional<CompanionDetail>(fresh));
    std::shared_ptr<StateWriteCoordinator> writer;
    if (fresh.stateRevision)
        writer = std::make_shared<StateWriteCoordinator>(m_model.m_client, change.companionID, *fresh.stateRevision);
    m_model.assign(m_model.m_writer, std::move(writer));
    startRadioSync();
    co_await bootstrapEngine(fresh);
    if (!self || !stageHolds(change))
        co_return;
    co_await refreshAffordances(fresh);
    if (!self || !stageHolds(change))
        co_return;
    startRoomDriver(change.epoch, change.selectionEpoch);
    if (m_model.m_bondAvailable && !m_model.selectedCompanionIsMemorial()) {
        try {
            co_await m_model.m_client->wishes().signal(change.companionID, latin("scene_changed"));
            if (self)
                co_await m_model.m_client->wishes().signal(change.companionID, latin("place_tried"), std::nullopt,
                                                           target.roomId);
        } catch (...) {
            if (self && !isCancellation(std::current_exception()))
                m_model.setError(NativeCopy::text("d.syncPending"));
        }
        if (!self)
            co_return;
    }
    co_await change.core->prefetchScene(*resolved, media);
    // Only the files of the scene on stage stay pinned; the rest may be evicted.
    if (self && stageHolds(change))
        media->keepPinned(change.core->mediaFiles());
}

QCoro::Task<void> RoomEngine::failSceneChange(SceneChange change, std::exception_ptr failure)
{
    const QPointer<RoomEngine> self(this);
    const bool sameCompanion = isCurrent(change.epoch, change.selectionEpoch) &&
                               m_model.m_selectedID == std::optional<QString>(change.companionID) &&
                               m_model.m_authenticated;
    std::optional<MacCompanion> entry;
    for (const MacCompanion& companion : std::as_const(m_model.m_companions)) {
        if (companion.id() == change.companionID)
            entry = companion;
    }
    const bool coreActive = m_model.m_playback == change.core && change.core->isActive();
    if (isCancellation(failure)) {
        if (!sameCompanion)
            co_return;
        if (coreActive && entry)
            co_await m_model.openCompanion(*entry);
        else
            m_model.assign(m_model.m_interruptedScene, std::optional<QString>(change.companionID));
        co_return;
    }
    if (!sameCompanion || !coreActive || change.core->owner() != std::optional<QUuid>(change.owner))
        co_return;
    if (entry)
        co_await m_model.openCompanion(*entry);
    if (self)
        m_model.setError(NativeCopy::text("native.roomFailed"));
}

// Entering a room ------------------------------------------------------------------------------------

QCoro::Task<void> RoomEngine::enterRoom(QString look, std::optional<QString> room)
{
    if (!m_model.m_detail)
        throw PalvineError::invalidResponse();
    const CompanionDetail shown = *m_model.m_detail;
    const QString companionID = shown.pet.id;
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QPointer<RoomEngine> self(this);
    CompanionDetail fresh = co_await m_model.m_client->companions().detail(companionID);
    if (!self || !isCurrent(epoch, selectionEpoch))
        throw PalvineError::invalidResponse();
    if (!NativeRoomMediaIdentity::samePresentedScene(shown, fresh) || awayOnTrip(fresh) || !fresh.pack)
        throw PalvineError::invalidResponse();
    const QString targetRoom = room.value_or(fresh.pet.sceneId);
    std::optional<ClientScene> target;
    for (const ClientScene& scene : fresh.pack->scenes) {
        if (scene.roomId == targetRoom && scene.lookId == look) {
            target = scene;
            break;
        }
    }
    if (!target)
        throw PalvineError::invalidResponse();
    m_model.assignAlways(m_model.m_detail, std::optional<CompanionDetail>(fresh));
    if (fresh.stateRevision && m_model.m_writer)
        m_model.m_writer->reset(*fresh.stateRevision);
    if (!isCurrent(epoch, selectionEpoch) || !m_model.m_detail || m_model.m_detail->pet.id != companionID)
        throw CancellationError();
    co_await changeScene(*target);
    if (!self || !isCurrent(epoch, selectionEpoch) || !m_model.m_detail ||
        m_model.m_detail->pet.sceneId != target->roomId)
        throw PalvineError::invalidResponse();
    const QString stored = settingsLook(*m_model.m_detail);
    if (stored != look && !(look == QLatin1String("base") && stored.isEmpty()))
        throw PalvineError::invalidResponse();
}

void RoomEngine::showTransitionUnavailable()
{
    m_model.setError(NativeCopy::text("shell.the_transition_is_unavailable_try_again"));
}

QCoro::Task<void> RoomEngine::signalLookChanged(QString companionID)
{
    if (!m_model.m_authenticated || m_model.m_selectedID != std::optional<QString>(companionID))
        co_return;
    const qint64 epoch = m_model.m_epoch;
    const QPointer<RoomEngine> self(this);
    try {
        co_await m_model.m_client->wishes().signal(companionID, latin("look_changed"));
    } catch (...) {
        if (self && m_model.m_epoch == epoch && m_model.m_selectedID == std::optional<QString>(companionID) &&
            !isCancellation(std::current_exception()))
            m_model.showRoomOpenFailure(std::current_exception());
    }
}

} // namespace palvine
