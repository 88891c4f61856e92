#include "PalvineModels/Rooms/NativeTouchCoachState.h"

#include <algorithm>

namespace palvine {

namespace {

bool within(const QRectF& outer, const QRectF& inner)
{
    const QRectF o = outer.normalized();
    const QRectF i = inner.normalized();
    return i.left() >= o.left() && i.right() <= o.right() && i.top() >= o.top() && i.bottom() <= o.bottom();
}

} // namespace

NativeTouchCoachState::NativeTouchCoachState(qint64 touchesToday, const QMap<QString, qint64>& counts)
    : eligible(touchesToday == 0), baseline(counts)
{
}

void NativeTouchCoachState::dismiss()
{
    dismissed = true;
    currentZone.reset();
}

std::optional<QString> NativeTouchCoachState::invite(const QStringList& zones,
                                                     const QMap<QString, qint64>& counts) const
{
    if (!eligible || dismissed)
        return std::nullopt;
    const auto untouched = [&](const QString& zone) {
        const qint64 count = counts.value(zone, 0);
        const auto base = baseline.constFind(zone);
        return base != baseline.constEnd() ? *base >= count : count <= 0;
    };
    if (currentZone && zones.contains(*currentZone) && untouched(*currentZone))
        return currentZone;
    for (const QString& zone : zones) {
        if (untouched(zone))
            return zone;
    }
    return std::nullopt;
}

void NativeTouchCoachState::update(const QStringList& zones, const QMap<QString, qint64>& counts)
{
    currentZone = invite(zones, counts);
}

std::optional<QRectF> NativeTouchCoachState::pillFrame(const QPointF& point, const std::optional<QRectF>& head,
                                                       const QSizeF& pill, const QRectF& bounds)
{
    const QRectF area = bounds.normalized();
    if (pill.width() > area.width() || pill.height() > area.height())
        return std::nullopt;
    const QRectF headBox = head ? head->normalized() : QRectF();
    const double centreX = head ? headBox.center().x() : area.center().x();
    const double offset = head ? std::max(headBox.width() * 0.5 + 20, 72.0) : 72.0;
    const double y = std::max(std::min(point.y() - pill.height() * 0.5, area.bottom() - pill.height()), area.top());

    const QRectF left(centreX - offset - pill.width(), y, pill.width(), pill.height());
    const QRectF right(centreX + offset, y, pill.width(), pill.height());
    const bool leftFirst = point.x() < centreX;
    for (const QRectF& candidate : {leftFirst ? left : right, leftFirst ? right : left}) {
        if (within(area, candidate))
            return candidate;
    }
    if (!head)
        return std::nullopt;
    const double x = std::max(std::min(point.x() - pill.width() * 0.5, area.right() - pill.width()), area.left());
    const QRectF above(x, headBox.top() - 20 - pill.height(), pill.width(), pill.height());
    if (within(area, above))
        return above;
    return std::nullopt;
}

} // namespace palvine
