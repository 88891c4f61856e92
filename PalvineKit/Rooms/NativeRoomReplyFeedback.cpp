#include "PalvineKit/Rooms/NativeRoomReplyFeedback.h"

namespace palvine {

NativeRoomReplyFeedback::NativeRoomReplyFeedback(std::chrono::milliseconds lifetime, QObject* parent)
    : QObject(parent), m_lifetime(lifetime)
{
}

void NativeRoomReplyFeedback::setTurn(std::optional<NativeFailedChatTurn> turn)
{
    m_turn = std::move(turn);
    emit changed();
}

void NativeRoomReplyFeedback::show(const NativeFailedChatTurn& turn)
{
    dismiss();
    setTurn(turn);
    // The timer belongs to this holder, so it dies with it; it only ever removes the turn it was
    // started for.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    const QUuid shown = turn.id;
    connect(timer, &QTimer::timeout, this, [this, shown, timer] {
        timer->deleteLater();
        if (m_dismissal == timer)
            m_dismissal = nullptr;
        if (m_turn && m_turn->id == shown)
            dismiss();
    });
    m_dismissal = timer;
    timer->start(m_lifetime);
}

void NativeRoomReplyFeedback::dismiss()
{
    if (m_dismissal) {
        m_dismissal->stop();
        m_dismissal->deleteLater();
    }
    m_dismissal = nullptr;
    setTurn(std::nullopt);
}

} // namespace palvine
