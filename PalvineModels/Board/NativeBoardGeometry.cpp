#include "PalvineModels/Board/NativeBoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace palvine {

namespace {

struct Placement {
    double x = 0;
    double y = 0;
    double rot = 0;
    double scale = 1;
};

double numberOr(const JSONValue& value, double absent)
{
    return value.kind() == JSONValue::Kind::number ? value.number() : absent;
}

Placement readPlacement(const JSONValue& at)
{
    Placement placement;
    placement.x = numberOr(at["x"], 0);
    placement.y = numberOr(at["y"], 0);
    placement.rot = numberOr(at["rot"], 0);
    // Absent or null is the normal size; any other kind than a number shrinks to the smallest.
    const JSONValue scale = at["scale"];
    placement.scale = scale.isNull() ? 1 : numberOr(scale, 0);
    return placement;
}

double fit(QSizeF size)
{
    return std::max(std::min({size.height() / 360, size.width() / 420, 2.0}), 0.1);
}

// Raised to at least `low`, then lowered to at most `high` (high wins when they cross).
double clampLowThenHigh(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

QRectF bounds(const Placement& placement, QSizeF size)
{
    const double k = NativeBoardGeometry::tileScale(size, placement.scale);
    const double theta = placement.rot * std::numbers::pi / 180;
    const double cosine = std::abs(std::cos(theta));
    const double sine = std::abs(std::sin(theta));
    const double width = k * (NativeBoardGeometry::tileWidth * cosine + NativeBoardGeometry::tileHeight * sine);
    const double height = k * (NativeBoardGeometry::tileWidth * sine + NativeBoardGeometry::tileHeight * cosine);
    const double mx = std::min(width / 2 + 8, size.width() / 2);
    const double my = std::min(height / 2 + 8, size.height() / 2);
    const double cx = clampLowThenHigh(placement.x * size.width(), mx, size.width() - mx);
    const double cy = clampLowThenHigh(placement.y * size.height(), my, size.height() - my);
    return QRectF(cx - width / 2, cy - height / 2, width, height);
}

double overlapArea(const QRectF& a, const QRectF& b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > 0 && h > 0 ? w * h : 0;
}

double distance(QPointF p, const QRectF& r)
{
    const double dx = std::max({r.left() - p.x(), p.x() - r.right(), 0.0});
    const double dy = std::max({r.top() - p.y(), p.y() - r.bottom(), 0.0});
    return std::hypot(dx, dy);
}

// Closed rectangles: squares that only touch a control still count as touching it.
bool touches(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

double NativeBoardGeometry::tileScale(QSizeF size, double scale)
{
    return fit(size) * std::max(scale, 0.5);
}

QRectF NativeBoardGeometry::tileBounds(const JSONValue& at, QSizeF size)
{
    return bounds(readPlacement(at), size);
}

QPointF NativeBoardGeometry::firstStringCenter(qint64 column, QSizeF size)
{
    const double x = (double(column) + 0.5) / 3;
    const double y = 0.2 * x * (1 - x) + 0.22 + 64 * fit(size) / std::max(size.height(), 1.0);
    return {x, y};
}

JSONValue NativeBoardGeometry::automaticPlacement(const QList<JSONValue>& items, QSizeF size, double rotation)
{
    // A rotation JSON cannot carry would make the answer unencodable.
    const double rot = std::isfinite(rotation) ? rotation : 0;
    QList<QRectF> occupied;
    occupied.reserve(items.size());
    for (const JSONValue& item : items)
        occupied.append(tileBounds(item["at"], size));

    std::optional<double> bestOverlap;
    double bestClearance = 0;
    QPointF best;
    for (int row = 0; row <= 24; ++row) {
        for (int column = 0; column <= 24; ++column) {
            const QRectF candidate = bounds(Placement{column / 24.0, row / 24.0, rot, 1}, size);
            const QPointF centre = candidate.center();
            double overlap = 0;
            double clearance =
                std::min({centre.x(), size.width() - centre.x(), centre.y(), size.height() - centre.y()});
            for (const QRectF& rect : occupied) {
                overlap += overlapArea(rect, candidate);
                clearance = std::min(clearance, distance(centre, rect));
            }
            if (!bestOverlap || overlap < *bestOverlap || (overlap == *bestOverlap && clearance > bestClearance)) {
                bestOverlap = overlap;
                bestClearance = clearance;
                best = centre;
            }
        }
    }
    return JSONValue(JSONValue::Object{
        {QStringLiteral("x"), JSONValue(best.x() / std::max(size.width(), 1.0))},
        {QStringLiteral("y"), JSONValue(best.y() / std::max(size.height(), 1.0))},
        {QStringLiteral("rot"), JSONValue(rot)},
        {QStringLiteral("scale"), JSONValue(1)},
    });
}

QPointF NativeBoardGeometry::containedCenter(QPointF normalized, QSizeF size, double halfExtent)
{
    const double margin = std::max(halfExtent + 8, 0.0);
    const double gx = std::min(margin, size.width() / 2);
    const double gy = std::min(margin, size.height() / 2);
    return {clampLowThenHigh(normalized.x() * size.width(), gx, size.width() - gx),
            clampLowThenHigh(normalized.y() * size.height(), gy, size.height() - gy)};
}

QPointF NativeBoardGeometry::drag(QPointF origin, QSizeF translation, QSizeF size)
{
    if (!(size.width() > 0 && size.height() > 0))
        return origin;
    return {std::clamp(origin.x() + translation.width() / size.width(), 0.0, 1.0),
            std::clamp(origin.y() + translation.height() / size.height(), 0.0, 1.0)};
}

std::optional<QRectF> NativeBoardGeometry::hanging(double size, QRectF view, const QList<QRectF>& controls,
                                                   std::optional<QRectF> subject, std::optional<QPointF> preferred)
{
    const double s = size;
    if (!(s >= 44) || view.width() < s || view.height() < s)
        return std::nullopt;
    QList<QPointF> candidates;
    if (preferred)
        candidates.append(*preferred);
    candidates.append({QPointF(view.right() - s - 12, view.top() + 0.45 * view.height()),
                       QPointF(view.left() + 12, view.top() + 12), QPointF(view.right() - s - 12, view.top() + 12),
                       QPointF(view.left() + 12, view.bottom() - s - 12),
                       QPointF(view.right() - s - 12, view.bottom() - s - 12)});
    for (const QPointF& candidate : candidates) {
        const double x = clampLowThenHigh(candidate.x(), view.left(), view.right() - s);
        const double y = clampLowThenHigh(candidate.y(), view.top(), view.bottom() - s);
        const QRectF square(x, y, s, s);
        if (std::any_of(controls.begin(), controls.end(), [&](const QRectF& c) { return touches(square, c); }))
            continue;
        if (!subject || !touches(square, *subject))
            return square;
    }
    return std::nullopt;
}

} // namespace palvine
