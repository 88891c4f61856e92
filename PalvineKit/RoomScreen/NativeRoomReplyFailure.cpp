#include "PalvineKit/RoomScreen/NativeRoomReplyFailure.h"

#include "PalvineKit/Rooms/NativeRoomReplyFeedback.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

NativeRoomReplyFailure::NativeRoomReplyFailure(NativeRoomReplyFeedback* feedback, bool busy,
                                               NativeInlineFailure::Surface surface, Retry retry, QWidget* parent)
    : QWidget(parent), m_feedback(feedback), m_surface(surface), m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("room.replyFailure"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setEnabled(!busy);
    if (m_feedback)
        connect(m_feedback, &NativeRoomReplyFeedback::changed, this, &NativeRoomReplyFailure::feedbackChanged);
    ViewEnvironment::track(this);
    NativeLanguageModifier::applyNow(this, [this] { feedbackChanged(); });
}

void NativeRoomReplyFailure::setBusy(bool busy)
{
    setEnabled(!busy);
}

void NativeRoomReplyFailure::feedbackChanged()
{
    if (m_notice) {
        // Deleted later: the notice may be running its own retry right now.
        m_notice->hide();
        m_notice->deleteLater();
        m_notice = nullptr;
    }
    const std::optional<NativeFailedChatTurn> turn =
        m_feedback ? m_feedback->turn() : std::optional<NativeFailedChatTurn>();
    if (!turn) {
        layout()->setContentsMargins(0, 0, 0, 0);
        updateGeometry();
        update();
        return;
    }
    const bool unsent = turn->failure.kind() == NativeChatFailure::Case::unsent;
    const QString message =
        unsent ? NativeCopy::text(QStringLiteral("r2.roomReplyFailure"), ViewEnvironment::shared().locale())
               : turn->failure.note();
    NativeInlineFailure::Retry retry;
    if (unsent && m_retry)
        retry = [send = m_retry, id = turn->id] { return send(id); };
    m_notice = new NativeInlineFailure(message, std::nullopt, m_surface, std::move(retry), this);
    layout()->setContentsMargins(0, 8, 0, 0);
    layout()->addWidget(m_notice);
    updateGeometry();
    update();
}

void NativeRoomReplyFailure::paintEvent(QPaintEvent*)
{
    if (!m_notice || m_surface != NativeInlineFailure::Surface::inlineSurface)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeShapes::fill(painter, QRectF(m_notice->geometry()), 12,
                       NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
