#pragma once

#include "PalvineKit/Chat/NativeReplyBody.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskHandle.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class MacAppModel;

// What the companion's body does after a reply: a reaction clip, a song, a step back from its
// station or a walk to the room where the action is filmed, once the spoken reply has ended. A
// follow-up of a turn that is no longer current stops quietly; one that never became ready says so.
class MacReplyFollowUp final : public QObject {
    Q_OBJECT
public:
    explicit MacReplyFollowUp(MacAppModel& model, std::shared_ptr<Clock> clock = Clock::shared());
    ~MacReplyFollowUp() override;

    // Clip kinds that are never a turn's clip.
    static bool isTurnClip(const QString& kind);

    // Starts the follow-up of the turn that is current now; `speak` says the reply asked for its voice.
    void start(bool speak, NativeReplyBody::After after);
    void cancel();
    bool running() const { return m_task.isRunning(); }

    // Carries one follow-up out for the turn of these epochs; true when it was shown.
    QCoro::Task<bool> performAfter(NativeReplyBody::After after, bool speak, qint64 sendEpoch, qint64 epoch,
                                   qint64 selectionEpoch);
    QCoro::Task<bool> playTurnClip(QString kind, qint64 sendEpoch, qint64 epoch, qint64 selectionEpoch);
    QCoro::Task<bool> walk(NativeReplyBody::Walk target, qint64 sendEpoch, qint64 epoch, qint64 selectionEpoch);

    // The song the conversation presents after a reply.
    const std::optional<JSONValue>& replySong() const { return m_replySong; }
    void setReplySong(std::optional<JSONValue> song);
    // Shown when a follow-up of the current turn could not be shown.
    const std::optional<QString>& reactionNotice() const { return m_reactionNotice; }
    void clearReactionNotice();

signals:
    void changed();

private:
    bool isCurrent(qint64 sendEpoch, qint64 epoch, qint64 selectionEpoch) const;

    MacAppModel& m_model;
    std::shared_ptr<Clock> m_clock;
    std::optional<JSONValue> m_replySong;
    std::optional<QString> m_reactionNotice;
    TaskHandle m_task{this};
};

} // namespace palvine
