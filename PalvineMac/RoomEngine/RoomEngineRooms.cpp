#include "PalvineKit/Companion/NativeInteractionGuide.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"

#include <QPointer>

namespace palvine {

namespace {

using namespace std::chrono_literals;

constexpr int activityPolls = 170;
constexpr auto activityStep = 100ms;
constexpr int activityPriority = 2;

} // namespace

QString RoomEngine::currentRoomTitle() const
{
    const QString room = currentRoomID().value_or(QString());
    const auto name = m_roomList.names.constFind(room);
    if (name != m_roomList.names.constEnd())
        return name.value();
    return m_model.m_playback ? m_model.m_playback->sceneLabel() : QString();
}

QCoro::Task<void> RoomEngine::refreshRoomList(CancellationToken token)
{
    if (!m_model.m_detail)
        co_return;
    const CompanionDetail detail = *m_model.m_detail;
    const QString companionID = detail.pet.id;
    if (m_model.m_selectedID != std::optional<QString>(companionID))
        co_return;
    const QPointer<RoomEngine> self(this);
    NativeRoomList list = co_await NativeRoomList::load(detail, m_model.m_client);
    // A list for a companion no longer selected, or for a cancelled reload, is dropped.
    if (!self || token.isCancelled() || m_model.m_selectedID != std::optional<QString>(companionID))
        co_return;
    m_model.assign(m_roomList, std::move(list));
}

void RoomEngine::setElsewhereMoves(QList<NativeReplyBody::Elsewhere> moves)
{
    m_model.assign(m_elsewhereMoves, std::move(moves));
}

QCoro::Task<void> RoomEngine::refreshElsewhereMoves()
{
    const QString scene = currentSceneID();
    if (!m_model.m_detail) {
        setElsewhereMoves({});
        co_return;
    }
    const CompanionDetail detail = *m_model.m_detail;
    const QString home = detail.pet.sceneId;
    const QSet<QString> loaded = m_model.m_playback ? m_model.m_playback->readyKinds() : QSet<QString>();
    const QPointer<RoomEngine> self(this);
    JSONValue guide;
    try {
        guide = co_await NativeInteractionGuide::load(m_model.m_engine, detail, scene, loaded);
    } catch (...) {
        if (self && !isCancellation(std::current_exception()))
            setElsewhereMoves({});
        co_return;
    }
    if (!self)
        co_return;
    if (currentSceneID() != scene) {
        setElsewhereMoves({});
        co_return;
    }
    QStringList rooms;
    for (const NativeRoomList::Room& room : std::as_const(m_roomList.rooms)) {
        if (room.id != home)
            rooms.append(room.id);
    }
    setElsewhereMoves(NativeReplyBody::elsewhere(guide, rooms));
}

QCoro::Task<void> RoomEngine::playActivity(QString kind, QString room, QUuid owner, CancellationToken token)
{
    const std::optional<ClientScene> scene = baseScene(room);
    if (!scene || m_model.m_changingScene || m_model.m_sending)
        co_return;
    const QPointer<RoomEngine> self(this);
    const qint64 epoch = m_model.m_selectionEpoch;
    const auto inRoom = [this, epoch, room] {
        return m_model.m_selectionEpoch == epoch && m_model.m_detail && m_model.m_detail->pet.sceneId == room;
    };
    co_await changeScene(*scene);
    if (!self || !inRoom())
        co_return;
    co_await refreshElsewhereMoves();
    if (!self || !inRoom())
        co_return;
    {
        const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
        if (!core || core->owner() != std::optional<QUuid>(owner))
            co_return;
    }

    m_model.assign(m_reactionNotice, std::optional<QString>(NativeCopy::text(QString::fromLatin1("play.preparing"),
                                                                             NativeCopy::locale())));
    const std::shared_ptr<Clock> clock = Clock::shared();
    for (int poll = 0; poll < activityPolls; ++poll) {
        const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
        if (core && core->hasReadyFile(kind))
            break;
        bool woke = true;
        try {
            co_await clock->sleep(activityStep, token);
        } catch (...) {
            woke = false;
        }
        if (!self)
            co_return;
        if (!woke || token.isCancelled() || m_model.m_selectionEpoch != epoch ||
            currentRoomID() != std::optional<QString>(room)) {
            clearReactionNotice(epoch);
            co_return;
        }
    }

    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (core && core->hasReadyFile(kind) && core->owner() == std::optional<QUuid>(owner) && !m_model.m_sending &&
        !ViewEnvironment::shared().reduceMotion()) {
        core->resume();
        std::exception_ptr failure;
        try {
            CompanionPlayback::PlayOptions options;
            options.priority = activityPriority;
            co_await core->play(kind, options);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || (failure && isCancellation(failure)))
            co_return;
        if (failure)
            m_model.setError(NativeCopy::text("shell.this_action_cannot_play_right_now"));
        clearReactionNotice(epoch);
        co_return;
    }
    m_model.setError(NativeCopy::text("shell.this_action_has_not_loaded_yet"));
    clearReactionNotice(epoch);
}

} // namespace palvine
