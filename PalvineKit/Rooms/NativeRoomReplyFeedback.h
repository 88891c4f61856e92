#pragma once

#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>

namespace palvine {

// The one failed chat turn the room shows for a while, with the timer that takes it away again.
class NativeRoomReplyFeedback : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds shownFor{8000};

    // `lifetime` is how long a shown turn stays; tests shorten it.
    explicit NativeRoomReplyFeedback(std::chrono::milliseconds lifetime = shownFor, QObject* parent = nullptr);

    const std::optional<NativeFailedChatTurn>& turn() const { return m_turn; }
    // Every write notifies, also of an unchanged value; a pending timer stays.
    void setTurn(std::optional<NativeFailedChatTurn> turn);
    bool dismissalPending() const { return m_dismissal != nullptr; }

    // Replaces what was shown and restarts the period.
    void show(const NativeFailedChatTurn& turn);
    void dismiss();

signals:
    void changed();

private:
    std::chrono::milliseconds m_lifetime;
    std::optional<NativeFailedChatTurn> m_turn;
    QPointer<QTimer> m_dismissal;
};

} // namespace palvine
