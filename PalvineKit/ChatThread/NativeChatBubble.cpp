#include "PalvineKit/ChatThread/NativeChatBubble.h"

#include "PalvineKit/ChatThread/NativeChatBubbleShape.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int sidePadding = 13;
constexpr int endPadding = 10;
constexpr int itemSpacing = 8;
} // namespace

NativeChatBubble::NativeChatBubble(bool mine, bool tail, QWidget* parent)
    : QWidget(parent), m_mine(mine), m_tail(tail), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(sidePadding, endPadding, sidePadding, endPadding);
    m_layout->setSpacing(itemSpacing);
    ViewEnvironment::track(this);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeChatBubble::applyForeground);
    applyForeground();
}

void NativeChatBubble::setTail(bool tail)
{
    if (tail == m_tail)
        return;
    m_tail = tail;
    update();
}

void NativeChatBubble::applyForeground()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, m_mine ? NativeCreationStyle::white() : NativeCreationStyle::ink(env.scheme));
    colors.setColor(QPalette::Text, colors.color(QPalette::WindowText));
    setPalette(colors);
}

void NativeChatBubble::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        applyForeground();
    QWidget::changeEvent(event);
}

void NativeChatBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeChatBubbleShape::paint(painter, QRectF(rect()).adjusted(1, 0, -1, -1), m_mine, m_tail,
                                 ViewEnvironment::values(this).scheme);
}

} // namespace palvine
