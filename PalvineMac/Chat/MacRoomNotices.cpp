#include "PalvineMac/Chat/MacRoomNotices.h"

#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

NativeText* waitingText()
{
    auto* text = new NativeText(
        NativeCopy::text(QStringLiteral("shell.received_waiting_for_the_next_transition"), NativeCopy::locale()),
        NativeTypography(NativeTextRole::detail, true));
    text->setTextFormat(Qt::PlainText);
    return text;
}

} // namespace

MacRoomWaitingNotice::MacRoomWaitingNotice(QWidget* parent) : RoomChromeCapsule(32, waitingText(), parent)
{
    setObjectName(QStringLiteral("room.waitingNotice"));
}

MacRoomNoticeSlot::MacRoomNoticeSlot(double maximumHeight, QWidget* content, QWidget* parent)
    : QScrollArea(parent), m_maximumHeight(maximumHeight)
{
    setObjectName(QStringLiteral("room.noticeSlot"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->installEventFilter(this);
    setFixedHeight(0);
    measure();
}

void MacRoomNoticeSlot::setMaximumSlotHeight(double maximumHeight)
{
    m_maximumHeight = maximumHeight;
    setFixedHeight(int(std::ceil(std::min(m_contentHeight, m_maximumHeight))));
}

bool MacRoomNoticeSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        measure();
    return QScrollArea::eventFilter(watched, event);
}

void MacRoomNoticeSlot::measure()
{
    QWidget* content = widget();
    if (!content)
        return;
    const int width = viewport()->width();
    const int natural =
        content->hasHeightForWidth() && width > 0 ? content->heightForWidth(width) : content->sizeHint().height();
    const int height = std::clamp(natural, content->minimumHeight(), content->maximumHeight());
    if (height == m_contentHeight)
        return;
    m_contentHeight = std::max(0, height);
    setMaximumSlotHeight(m_maximumHeight);
}

} // namespace palvine
