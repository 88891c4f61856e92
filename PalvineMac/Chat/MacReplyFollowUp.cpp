#include "PalvineMac/Chat/MacReplyFollowUp.h"

#include "PalvineKit/Chat/ChatBodyDelivery.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

MacReplyFollowUp::MacReplyFollowUp(MacAppModel& model, std::shared_ptr<Clock> clock)
    : m_model(model), m_clock(clock ? std::move(clock) : Clock::shared())
{
}

MacReplyFollowUp::~MacReplyFollowUp() = default;

bool MacReplyFollowUp::isTurnClip(const QString& kind)
{
    static const QStringList excluded = {QStringLiteral("exit_scene"), QStringLiteral("enter_scene"),
                                         QStringLiteral("look_in"),    QStringLiteral("look_out"),
                                         QStringLiteral("speak_loop"), QStringLiteral("sing_loop")};
    return !kind.isEmpty() && !excluded.contains(kind);
}

bool MacReplyFollowUp::isCurrent(qint64 sendEpoch, qint64 epoch, qint64 selectionEpoch) const
{
    return m_model.sendEpoch() == sendEpoch && m_model.epoch() == epoch && m_model.selectionEpoch() == selectionEpoch;
}

void MacReplyFollowUp::setReplySong(std::optional<JSONValue> song)
{
    if (m_replySong == song)
        return;
    m_replySong = std::move(song);
    emit changed();
}

void MacReplyFollowUp::clearReactionNotice()
{
    if (!m_reactionNotice)
        return;
    m_reactionNotice.reset();
    emit changed();
}

void MacReplyFollowUp::cancel()
{
    m_task.cancel();
}

void MacReplyFollowUp::start(bool speak, NativeReplyBody::After after)
{
    const qint64 sendEpoch = m_model.sendEpoch();
    const qint64 epoch = m_model.epoch();
    const qint64 selectionEpoch = m_model.selectionEpoch();
    m_task.start([this, speak, after, sendEpoch, epoch, selectionEpoch](TaskRun run) -> QCoro::Task<void> {
        const QPointer<MacReplyFollowUp> self(this);
        const std::function<bool()> ready = [self, speak] {
            if (!self || !speak)
                return true;
            const std::shared_ptr<PCMPlayer>& audio = self->m_model.audio();
            return !(audio && audio->hadAudio() && !audio->isFinished());
        };
        const std::function<bool()> current = [self, sendEpoch, epoch, selectionEpoch] {
            return self && self->isCurrent(sendEpoch, epoch, selectionEpoch);
        };
        const std::function<QCoro::Task<bool>()> present = [self, after, speak, sendEpoch, epoch,
                                                            selectionEpoch]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->performAfter(after, speak, sendEpoch, epoch, selectionEpoch);
        };
        const ChatBodyDelivery::Outcome outcome =
            co_await run(ChatBodyDelivery::deliver(ready, current, present, run.token(), m_clock));
        if (outcome == ChatBodyDelivery::Outcome::unavailable && isCurrent(sendEpoch, epoch, selectionEpoch)) {
            const std::optional<QString> notice = NativeCopy::text("native.reactionUnavailable");
            if (m_reactionNotice != notice) {
                m_reactionNotice = notice;
                emit changed();
            }
        }
    });
}

QCoro::Task<bool> MacReplyFollowUp::performAfter(NativeReplyBody::After after, bool speak, qint64 sendEpoch,
                                                 qint64 epoch, qint64 selectionEpoch)
{
    if (const auto* play = std::get_if<NativeReplyBody::Play>(&after))
        co_return co_await playTurnClip(play->clip, sendEpoch, epoch, selectionEpoch);
    if (const auto* sing = std::get_if<NativeReplyBody::Sing>(&after)) {
        setReplySong(sing->song);
        co_return true;
    }
    if (std::holds_alternative<NativeReplyBody::StationBack>(after)) {
        // Only a companion resting at a station steps back, and only when the reply was not heard;
        // the stage here has no stations to rest at.
        Q_UNUSED(speak);
        co_return true;
    }
    co_return co_await walk(std::get<NativeReplyBody::Walk>(after), sendEpoch, epoch, selectionEpoch);
}

QCoro::Task<bool> MacReplyFollowUp::playTurnClip(QString kind, qint64 sendEpoch, qint64 epoch, qint64 selectionEpoch)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.playback();
    if (!isCurrent(sendEpoch, epoch, selectionEpoch) || !core || !core->isActive() || !core->hasReadyFile(kind) ||
        !isTurnClip(kind))
        co_return false;
    const QPointer<MacReplyFollowUp> self(this);
    co_await core->stopSpeakingAndWait();
    if (!self || !isCurrent(sendEpoch, epoch, selectionEpoch))
        co_return false;
    core->clearScene(false);
    m_model.roomEngine().clearToIdle();
    const std::optional<QUuid> owner = core->owner();
    if (!owner)
        co_return false;
    try {
        CompanionPlayback::PlayOptions options;
        options.priority = 2;
        co_await core->play(kind, options);
    } catch (...) {
        co_return false;
    }
    co_return core->currentKind() == std::optional<QString>(kind);
}

QCoro::Task<bool> MacReplyFollowUp::walk(NativeReplyBody::Walk target, qint64 sendEpoch, qint64 epoch,
                                         qint64 selectionEpoch)
{
    const QPointer<MacReplyFollowUp> self(this);
    const auto step = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(100));
    const std::shared_ptr<Clock> clock = m_clock;
    for (int pass = 0; pass < 100 && (m_model.sending() || m_model.changingScene()); ++pass) {
        try {
            co_await clock->sleep(step);
        } catch (...) {
            // A broken wait counts as a pass.
        }
        if (!self || !isCurrent(sendEpoch, epoch, selectionEpoch))
            co_return false;
    }
    if (!isCurrent(sendEpoch, epoch, selectionEpoch))
        co_return false;
    const std::optional<ClientScene> scene = m_model.roomEngine().baseScene(target.room);
    if (!scene)
        co_return false;
    co_await m_model.roomEngine().changeScene(*scene);
    if (!self || !isCurrent(sendEpoch, epoch, selectionEpoch) || !m_model.detail() ||
        m_model.detail()->pet.sceneId != target.room)
        co_return false;
    for (int pass = 0; pass < 170; ++pass) {
        const std::shared_ptr<CompanionPlayback> core = m_model.playback();
        if (core && core->hasReadyFile(target.kind))
            break;
        try {
            co_await clock->sleep(step);
        } catch (...) {
            // A broken wait counts as a pass.
        }
        if (!self || !isCurrent(sendEpoch, epoch, selectionEpoch))
            co_return false;
    }
    co_return co_await playTurnClip(target.kind, sendEpoch, epoch, selectionEpoch);
}

} // namespace palvine
