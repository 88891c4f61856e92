#include "PalvineMac/RoomView/RoomTouchLayer.h"

#include <QMouseEvent>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace palvine {

RoomTouchLayer::RoomTouchLayer(std::function<bool()> enabled, Submit submit, QWidget* parent)
    : QWidget(parent), m_enabled(std::move(enabled)), m_submit(std::move(submit))
{
    setObjectName(QStringLiteral("room.touch"));
    setAttribute(Qt::WA_NoSystemBackground);
}

QPointF RoomTouchLayer::unitPoint(const QPointF& at) const
{
    const QRectF frame = m_frame.isEmpty() ? QRectF(rect()) : m_frame;
    if (frame.isEmpty())
        return {0.5, 0.5};
    return {std::clamp((at.x() - frame.left()) / frame.width(), 0.0, 1.0),
            std::clamp((at.y() - frame.top()) / frame.height(), 0.0, 1.0)};
}

void RoomTouchLayer::add(const QPointF& at, const char* phase)
{
    const QPointF unit = unitPoint(at);
    // The engine reads `t` as milliseconds of system uptime.
    const auto uptime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    m_samples.append(TouchSample{unit.x(), unit.y(), double(uptime.count()), QString::fromLatin1(phase)});
}

void RoomTouchLayer::mousePressEvent(QMouseEvent* event)
{
    m_samples.clear();
    if (event->button() != Qt::LeftButton || !m_enabled || !m_enabled()) {
        event->ignore();
        return;
    }
    add(event->position(), "down");
}

void RoomTouchLayer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_samples.isEmpty()) {
        if (m_hover && event->buttons() == Qt::NoButton)
            m_hover(unitPoint(event->position()));
        event->ignore();
        return;
    }
    add(event->position(), "move");
}

void RoomTouchLayer::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hover)
        m_hover(std::nullopt);
}

void RoomTouchLayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_samples.isEmpty() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    add(event->position(), "up");
    QList<TouchSample> samples = std::exchange(m_samples, {});
    if (m_submit && m_enabled && m_enabled())
        m_submit(std::move(samples), unitPoint(event->position()), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace palvine
