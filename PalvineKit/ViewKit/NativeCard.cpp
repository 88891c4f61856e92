#include "PalvineKit/ViewKit/NativeCard.h"

#include <QPainter>

namespace palvine {

NativeSurfaceView::NativeSurfaceView(NativeReadingSurface surface, QWidget* parent)
    : QWidget(parent), m_surface(surface)
{
    ViewEnvironment::track(this);
}

void NativeSurfaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_surface.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
}

NativeUICard::NativeUICard(QWidget* parent)
    : NativeSurfaceView(NativeReadingSurface{20, true}, parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(16);
    m_layout->setContentsMargins(16, 16, 16, 16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace palvine
