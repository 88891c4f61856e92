#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <optional>

class QPainter;

namespace palvine {

// The kit's shapes: rounded rectangles (a capsule when no radius is given) filled and stroked with
// the stroke inside the edge, so a border never grows the shape.
struct NativeShapes {
    NativeShapes() = delete;

    // A rounded rectangle of `corner`, or a capsule when `corner` is absent.
    static QPainterPath shape(const QRectF& rect, std::optional<double> corner);
    static void fill(QPainter& painter, const QRectF& rect, std::optional<double> corner, const QColor& color);
    static void strokeInside(QPainter& painter, const QRectF& rect, std::optional<double> corner, const QColor& color,
                             double width);
    // A soft drop shadow under `rect`: `blur` spreads it, `dy` moves it down.
    static void shadow(QPainter& painter, const QRectF& rect, std::optional<double> corner, const QColor& color,
                       double blur, double dy);
};

} // namespace palvine
