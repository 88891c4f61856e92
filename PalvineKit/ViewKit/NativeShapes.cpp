#include "PalvineKit/ViewKit/NativeShapes.h"

#include <QPainter>
#include <algorithm>

namespace palvine {

QPainterPath NativeShapes::shape(const QRectF& rect, std::optional<double> corner)
{
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double radius = std::clamp(corner.value_or(limit), 0.0, limit);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void NativeShapes::fill(QPainter& painter, const QRectF& rect, std::optional<double> corner, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(rect, corner), color);
    painter.restore();
}

void NativeShapes::strokeInside(QPainter& painter, const QRectF& rect, std::optional<double> corner,
                                const QColor& color, double width)
{
    if (width <= 0 || color.alpha() == 0)
        return;
    const double half = width / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape(inner, corner ? std::optional(std::max(0.0, *corner - half)) : std::nullopt));
    painter.restore();
}

void NativeShapes::shadow(QPainter& painter, const QRectF& rect, std::optional<double> corner, const QColor& color,
                          double blur, double dy)
{
    if (color.alpha() == 0)
        return;
    // A blur approximated by concentric layers whose alpha adds up to the colour's.
    const int layers = std::max(1, static_cast<int>(blur));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor layer = color;
    layer.setAlphaF(static_cast<float>(color.alphaF() / layers));
    for (int i = layers; i >= 1; --i) {
        const double spread = blur * i / layers;
        const QRectF r = rect.translated(0, dy).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
        painter.fillPath(shape(r, corner ? std::optional(*corner + spread / 2) : std::nullopt), layer);
    }
    painter.restore();
}

} // namespace palvine
