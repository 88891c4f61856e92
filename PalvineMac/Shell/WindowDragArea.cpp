#include "PalvineMac/Shell/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

namespace palvine {

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowDragArea"));
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    QWindow* handle = window()->windowHandle();
    m_moveStarted = event->button() == Qt::LeftButton && handle && handle->startSystemMove();
}

} // namespace palvine
