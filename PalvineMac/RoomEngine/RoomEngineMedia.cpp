#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"

#include <QPointer>

#include <cmath>

namespace palvine {

namespace {

using namespace std::chrono_literals;

constexpr auto meetingReadInterval = 120s;
constexpr auto mediaReadInterval = 600s;

QString packRefreshFailed()
{
    return NativeCopy::text(QString::fromLatin1("native.packRefreshFailed"), NativeCopy::locale());
}

} // namespace

void RoomEngine::noteOpening()
{
    m_lastMediaRead = Clock::shared()->monotonicNow();
}

JSONValue::Object RoomEngine::mediaRefreshMoment() const
{
    JSONValue since;
    if (m_model.m_engineState) {
        const JSONValue last = (*m_model.m_engineState)[QStringLiteral("lastInteractAt")];
        if (last.kind() == JSONValue::Kind::number && std::isfinite(last.number()))
            since = JSONValue(std::max(0.0, nowMs() - last.number()));
    }
    const bool listening = m_model.m_dictating || m_model.m_voiceConversationOwner.has_value();
    return {{QStringLiteral("sinceInteractMs"), since},
            {QStringLiteral("speaking"), JSONValue(m_model.m_sending || listening)},
            {QStringLiteral("meeting"), JSONValue(false)},
            {QStringLiteral("away"), JSONValue(false)},
            {QStringLiteral("performing"), JSONValue(false)},
            {QStringLiteral("waiting"), JSONValue(m_model.m_pendingClip.has_value())}};
}

QCoro::Task<void> RoomEngine::refreshMediaIfDue(qint64 epoch, qint64 selectionEpoch)
{
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core)
        co_return;
    const std::shared_ptr<Clock> clock = Clock::shared();
    if (core->isActive() && !m_model.m_changingScene && m_model.m_roomVisit) {
        const auto now = clock->monotonicNow();
        const QString scene = currentSceneID();
        if (!m_lastMeetingRead || now - *m_lastMeetingRead >= meetingReadInterval || m_meetingScene != scene) {
            m_lastMeetingRead = now;
            m_meetingScene = scene;
            co_await discoverMeetingKinds();
            if (!self)
                co_return;
        }
    }
    const bool listening = m_model.m_dictating || m_model.m_voiceConversationOwner.has_value();
    if (core->isWorkoutActive() || !core->isActive() || m_model.m_changingScene || m_model.m_sending || listening ||
        !m_model.m_detail)
        co_return;
    const QString companionID = m_model.m_detail->pet.id;
    const QString kit = m_model.m_detail->pet.kitId();
    const std::optional<QString> shownRevision = m_model.m_detail->mediaRevision;
    if (clock->monotonicNow() - m_lastMediaRead >= mediaReadInterval) {
        // Moved before the request: a failed read waits for the next interval too.
        m_lastMediaRead = clock->monotonicNow();
        std::exception_ptr failure;
        std::optional<CompanionDetail> fetched;
        try {
            fetched = co_await m_model.m_client->companions().detail(companionID);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (fetched) {
            if (!isCurrent(epoch, selectionEpoch))
                co_return;
            try {
                co_await applyReloadedDetail(*fetched, epoch, selectionEpoch);
                if (self && fetched->mediaRevision != shownRevision)
                    m_model.assignAlways(m_model.m_pendingMedia, fetched);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
        }
        if (failure && !isCancellation(failure) && isCurrent(epoch, selectionEpoch))
            m_model.setError(packRefreshFailed());
    }
    if (!m_model.m_pendingMedia || core->currentKind() != std::optional<QString>(QStringLiteral("idle")) ||
        core->pendingRequestKind() || m_model.m_pendingClip)
        co_return;
    const CompanionDetail pending = *m_model.m_pendingMedia;
    QString answer;
    try {
        const QString moment = JSONValue(mediaRefreshMoment()).jsonString();
        const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
        answer = co_await engine->call(QString::fromLatin1("stageIdleForSwap"), moment);
    } catch (...) {
        co_return;
    }
    if (self && answer == QLatin1String("true"))
        co_await swapPack(epoch, selectionEpoch, companionID, kit, pending);
}

QCoro::Task<void> RoomEngine::swapPack(qint64 epoch, qint64 selectionEpoch, QString companionID, QString kit,
                                       CompanionDetail pending)
{
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    const bool listening = m_model.m_dictating || m_model.m_voiceConversationOwner.has_value();
    if (!core || !isCurrent(epoch, selectionEpoch) || m_model.m_sending || listening || m_model.m_changingScene ||
        !core->isActive() || core->currentKind() != std::optional<QString>(QStringLiteral("idle")) ||
        core->pendingRequestKind())
        co_return;
    m_model.assign(m_model.m_changingScene, true);
    auto stageHolds = [&] { return self && isCurrent(epoch, selectionEpoch) && core->isActive(); };
    auto ensureStage = [&] {
        if (!stageHolds())
            throw CancellationError();
    };
    std::exception_ptr failure;
    try {
        CompanionDetail fresh = co_await m_model.m_client->companions().detail(companionID);
        if (!self || !isCurrent(epoch, selectionEpoch))
            throw CancellationError();
        std::optional<ClientScene> resolved;
        if (fresh.pack && fresh.pack->mode == QLatin1String("film"))
            resolved = CompanionSceneResolver::resolve(fresh);
        const std::optional<QString> onStage = core->sceneID();
        if (!m_model.m_user || fresh.pet.id != companionID || fresh.pet.kitId() != kit || !resolved || !onStage ||
            *onStage != resolved->id || pending.pet.id != fresh.pet.id) {
            // Not the companion, kit or scene on screen: this pack is not swapped in.
            m_model.assignAlways(m_model.m_pendingMedia, std::optional<CompanionDetail>());
            m_model.assign(m_model.m_changingScene, false);
            co_return;
        }
        ensureStage();
        const std::shared_ptr<SceneMedia> media = sceneMedia();
        const std::shared_ptr<CompanionPlayback> staging = core->makeStaging();
        staging->setTripAwayFlag(false);
        CompanionPlayback::SceneSetup setup;
        setup.scene = resolved;
        setup.kit = fresh.pet.kitId();
        setup.voice = fresh.pack->voice;
        setup.interactions = fresh.pack->interactions;
        const int staged = co_await staging->beginScene(std::move(setup), media);
        bool hasPoster = false;
        if (self && staging->generation() == staged) {
            staging->applySceneLayout(resolved, std::nullopt);
            hasPoster = co_await staging->loadStageScene(resolved, std::nullopt, staged, media, true);
        }
        ensureStage();
        co_await core->adoptStage(staging, *resolved, true, hasPoster, false, false, {});
        ensureStage();
        const QList<JSONValue> interactions = resolved->interactions.value_or(fresh.pack->interactions);
        JSONValue::Array interactionArray(interactions.begin(), interactions.end());
        const JSONValue profile(JSONValue::Object{{QStringLiteral("id"), JSONValue(m_model.m_engineID)},
                                                  {QStringLiteral("kit"), JSONValue(fresh.pet.kitId())},
                                                  {QStringLiteral("personality"), JSONValue(fresh.pet.personality)},
                                                  {QStringLiteral("interactions"), JSONValue(interactionArray)}});
        const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
        const QString answer = co_await engine->call(QString::fromLatin1("updateProfile"), profile.jsonString());
        if (!self || !isCurrent(epoch, selectionEpoch))
            throw CancellationError();
        m_model.assign(m_model.m_engineState, std::optional<JSONValue>(JSONValue::decode(answer.toUtf8())));
        m_model.assignAlways(m_model.m_detail, std::optional<CompanionDetail>(fresh));
        if (fresh.stateRevision && m_model.m_writer)
            m_model.m_writer->reset(*fresh.stateRevision);
        co_await refreshAffordances(fresh);
        ensureStage();
        m_model.assignAlways(m_model.m_pendingMedia, std::optional<CompanionDetail>());
        core->resumeIdle();
        co_await core->prefetchScene(*resolved, media);
        // Only the adopted pack's files stay pinned; the old pack's become evictable.
        if (stageHolds())
            media->keepPinned(core->mediaFiles());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(epoch, selectionEpoch))
        co_return;
    if (failure && !isCancellation(failure))
        m_model.setError(packRefreshFailed());
    m_model.assign(m_model.m_changingScene, false);
}

} // namespace palvine
