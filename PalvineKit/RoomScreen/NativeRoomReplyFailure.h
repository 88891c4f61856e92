#pragma once

#include "PalvineKit/ViewKit/NativeInlineFailure.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

namespace palvine {

class NativeRoomReplyFeedback;

// The failed reply the room's feedback holds now, as a failure notice: a held turn shows its note, an
// unsent one offers to send it again. Inline it sits on the card fill; on the room surface it is the
// toast. Nothing is drawn, and no space taken, while the feedback holds no turn.
class NativeRoomReplyFailure : public QWidget {
    Q_OBJECT
public:
    using Retry = std::function<QCoro::Task<void>(QUuid)>;

    NativeRoomReplyFailure(NativeRoomReplyFeedback* feedback, bool busy, NativeInlineFailure::Surface surface,
                           Retry retry, QWidget* parent = nullptr);

    void setBusy(bool busy);
    // The notice shown now; none while there is no turn.
    NativeInlineFailure* notice() const { return m_notice; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void feedbackChanged();

    QPointer<NativeRoomReplyFeedback> m_feedback;
    NativeInlineFailure::Surface m_surface;
    Retry m_retry;
    NativeInlineFailure* m_notice = nullptr;
};

} // namespace palvine
