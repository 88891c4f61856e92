#pragma once

#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"

#include <QWidget>
#include <functional>

namespace palvine {

class NativeButton;

// A chat turn that did not get through, kept as the user's own bubble with the reason under it and,
// for a turn that was not sent, a Retry button.
class NativeChatFailureView : public QWidget {
    Q_OBJECT
public:
    using Retry = std::function<void()>;

    NativeChatFailureView(const NativeFailedChatTurn& turn, bool busy, Retry retry, QWidget* parent = nullptr);

    // Absent for a turn the service held back.
    NativeButton* retryButton() const { return m_retry; }

private:
    NativeButton* m_retry = nullptr;
};

} // namespace palvine
