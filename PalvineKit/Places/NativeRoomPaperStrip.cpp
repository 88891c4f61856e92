#include "PalvineKit/Places/NativeRoomPaperStrip.h"

#include "PalvineKit/Places/NativePlaceStyle.h"

#include <QPainter>

namespace palvine {

NativeRoomPaperStrip::NativeRoomPaperStrip(Edge edge, QWidget* parent) : QWidget(parent), m_edge(edge)
{
    ViewEnvironment::track(this);
}

QRectF NativeRoomPaperStrip::hairline(const QRectF& bounds, Edge edge, double displayScale)
{
    const double height = 1.0 / (displayScale > 0 ? displayScale : 1.0);
    const double top = edge == Edge::bottom ? bounds.bottom() - height : bounds.top();
    return {bounds.left(), top, bounds.width(), height};
}

void NativeRoomPaperStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(env.scheme));
    painter.fillRect(hairline(QRectF(rect()), m_edge, env.displayScale),
                     NativePlaceStyle::withOpacity(NativeCreationStyle::hairline(env.scheme), 0.5));
}

} // namespace palvine
