#include "PalvineModels/Rooms/NativeRoomFraming.h"

#include "PalvineModels/Rooms/NativeRoomTool.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

bool humanLike(const QString& kit)
{
    const QString base = NativeRoomTool::baseKit(kit);
    return base.startsWith(QLatin1String("human")) || base == QLatin1String("memorial");
}

QList<QRectF> existing(const JSONValue& zones, std::initializer_list<const char*> names)
{
    QList<QRectF> rects;
    for (const char* name : names) {
        if (const auto rect = NativeRoomFraming::zoneRect(zones, QString::fromLatin1(name)))
            rects.append(*rect);
    }
    return rects;
}

} // namespace

std::optional<QRectF> NativeRoomFraming::zoneRect(const JSONValue& zones, const QString& name)
{
    const JSONValue value = zones[name];
    if (value.kind() != JSONValue::Kind::array)
        return std::nullopt;
    const QList<JSONValue> elements = value.array();
    if (elements.size() < 4)
        return std::nullopt;
    const QRectF rect(elements[0].number(), elements[1].number(), elements[2].number(), elements[3].number());
    const QRectF measured = rect.normalized();
    if (!std::isfinite(measured.x()) || !std::isfinite(measured.y()) || !std::isfinite(measured.width()) ||
        !std::isfinite(measured.height()) || !(measured.width() > 0) || !(measured.height() > 0))
        return std::nullopt;
    return rect;
}

std::optional<QRectF> NativeRoomFraming::subjectRect(const JSONValue& zones, const QString& kit)
{
    const auto head = zoneRect(zones, QStringLiteral("head"));
    if (!head)
        return std::nullopt;
    const bool human = humanLike(kit);
    QList<QRectF> features = existing(zones, {"eyes", "nose"});
    if (features.isEmpty() && human)
        features = existing(zones, {"mouth", "cheek"});

    const QRectF box = head->normalized();
    const bool inside = std::all_of(features.begin(), features.end(), [&](const QRectF& feature) {
        const QPointF centre = feature.center();
        const bool xInside = centre.x() >= box.left() && centre.x() <= box.right();
        const bool yInside = centre.y() >= box.top() && centre.y() <= box.bottom();
        return xInside && (!human || yInside);
    });
    if (inside)
        return head;

    const QList<QRectF> parts = human ? existing(zones, {"eyes", "nose", "mouth", "cheek"})
                                      : existing(zones, {"eyes", "nose", "mouth", "chin", "ears"});
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const QRectF& part : parts) {
        const QRectF p = part.normalized();
        minX = std::min(minX, p.left());
        minY = std::min(minY, p.top());
        maxX = std::max(maxX, p.right());
        maxY = std::max(maxY, p.bottom());
    }
    const double marginX = (maxX - minX) * 0.1;
    const double marginY = (maxY - minY) * 0.1;
    const double left = std::max(minX - marginX, 0.0);
    const double top = std::max(minY - marginY, 0.0);
    const double right = std::min(maxX + marginX, 1.0);
    const double bottom = std::min(maxY + marginY, 1.0);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double NativeRoomFraming::focalX(const std::optional<JSONValue>& zones, const std::optional<QRectF>& subjectBounds,
                                 const std::optional<QString>& kit)
{
    const JSONValue zoneValue = zones.value_or(JSONValue());
    std::optional<QRectF> rect = kit ? subjectRect(zoneValue, *kit) : zoneRect(zoneValue, QStringLiteral("head"));
    if (!rect) {
        if (!subjectBounds)
            return 0.5;
        rect = subjectBounds;
    }
    const double x = rect->center().x();
    if (!(x > 0))
        return 0;
    return x > 1 ? 1 : x;
}

} // namespace palvine
