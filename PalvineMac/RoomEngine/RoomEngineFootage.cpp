#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"

#include <QPointer>

namespace palvine {

namespace {

using namespace std::chrono_literals;

constexpr int footagePolls = 170;
constexpr auto footageStep = 100ms;

std::optional<ClientScene> filmedScene(const std::optional<CompanionDetail>& detail)
{
    if (!detail || !detail->pack || detail->pack->mode != QLatin1String("film"))
        return std::nullopt;
    return CompanionSceneResolver::resolve(*detail);
}

} // namespace

void RoomEngine::clearReactionNotice(qint64 selectionEpoch)
{
    if (m_model.m_selectionEpoch == selectionEpoch)
        m_model.assign(m_reactionNotice, std::optional<QString>());
}

QCoro::Task<bool> RoomEngine::waitForActionFootage(QString kind, qint64 selectionEpoch, QString scene, QUuid owner)
{
    const std::optional<ClientScene> resolved = filmedScene(m_model.m_detail);
    bool listed = false;
    if (resolved) {
        for (const ClientClip& clip : resolved->clips)
            listed = listed || (clip.kind == kind && clip.status == QLatin1String("ready") && clip.url);
    }
    if (!listed)
        co_return true;
    m_model.assign(m_reactionNotice, std::optional<QString>(NativeCopy::text(QString::fromLatin1("play.preparing"),
                                                                             NativeCopy::locale())));
    m_footageLoad.start([this, kind, selectionEpoch, scene](CancellationToken token) {
        return loadActionFootage(kind, selectionEpoch, scene, std::move(token));
    });
    const QPointer<RoomEngine> self(this);
    const std::shared_ptr<Clock> clock = Clock::shared();
    bool abandoned = false;
    for (int poll = 0; poll < footagePolls && !abandoned; ++poll) {
        const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
        if (core && core->hasReadyFile(kind))
            break;
        try {
            co_await clock->sleep(footageStep);
        } catch (...) {
            abandoned = true;
            break;
        }
        if (!self)
            co_return false;
        const std::shared_ptr<CompanionPlayback> now = m_model.m_playback;
        abandoned = m_model.m_selectionEpoch != selectionEpoch || currentSceneID() != scene || !now ||
                    now->owner() != std::optional<QUuid>(owner) || m_model.m_changingScene || m_model.m_sending ||
                    ViewEnvironment::shared().reduceMotion();
    }
    if (!self)
        co_return false;
    m_footageLoad.cancel();
    clearReactionNotice(selectionEpoch);
    co_return !abandoned;
}

QCoro::Task<void> RoomEngine::loadActionFootage(QString kind, qint64 selectionEpoch, QString scene,
                                                CancellationToken token)
{
    const std::optional<ClientScene> resolved = filmedScene(m_model.m_detail);
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!resolved || !m_model.m_user || !core || m_model.m_selectionEpoch != selectionEpoch ||
        currentSceneID() != scene)
        co_return;
    co_await core->loadClips(std::move(kind), *resolved, sceneMedia(), std::move(token));
}

} // namespace palvine
