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
    // A blur approximated by concentric layers from `blur` inside the edge to `blur` outside it: their
    // alphas add up to the colour's deep inside and fade linearly across the edge, with half at it.
    const int layers = std::max(1, static_cast<int>(blur));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor layer = color;
    layer.setAlphaF(static_cast<float>(color.alphaF() / layers));
    const QRectF shifted = rect.translated(0, dy);
    for (int i = 0; i < layers; ++i) {
        const double spread = layers == 1 ? 0 : blur * (2.0 * (i + 0.5) / layers - 1.0);
        const QRectF r = shifted.adjusted(-spread, -spread, spread, spread);
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        painter.fillPath(shape(r, corner ? std::optional(std::max(0.0, *corner + spread)) : std::nullopt), layer);
    }
    painter.restore();
}

} // namespace palvine
