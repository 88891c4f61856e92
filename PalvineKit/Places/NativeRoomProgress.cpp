#include "PalvineKit/Places/NativeRoomProgress.h"

#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <cmath>

namespace palvine {

NativeRoomProgress::NativeRoomProgress(JSONValue row, QWidget* parent) : QWidget(parent), m_row(std::move(row))
{
    setFixedHeight(static_cast<int>(NativePlaceStyle::progressHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(accessibilityValue(m_row));
    ViewEnvironment::track(this);
}

std::optional<double> NativeRoomProgress::fraction(const JSONValue& row)
{
    const JSONValue total = row["filmed"]["total"];
    if (total.kind() != JSONValue::Kind::number || !(total.number() > 0))
        return std::nullopt;
    const double value = row["filmed"]["ready"].number() / total.number();
    if (std::isnan(value) || value < 0)
        return 0.0;
    return std::min(value, 1.0);
}

QString NativeRoomProgress::accessibilityValue(const JSONValue& row)
{
    const std::optional<double> value = fraction(row);
    if (!value)
        return NativeCopy::text(QStringLiteral("places.preparing"), NativeCopy::locale());
    return QString::number(static_cast<int>(*value * 100)) + u'%';
}

void NativeRoomProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF track(rect());
    NativeShapes::fill(painter, track, std::nullopt, NativeCreationStyle::sunkenFill(scheme));
    if (const std::optional<double> value = fraction(m_row); value && *value > 0)
        NativeShapes::fill(painter, QRectF(track.left(), track.top(), track.width() * *value, track.height()),
                           std::nullopt, NativeCreationStyle::color(NativeCreationStyle::ToolTint::weather, scheme));
}

} // namespace palvine
