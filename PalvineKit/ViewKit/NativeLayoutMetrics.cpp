#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QGuiApplication>
#include <algorithm>

namespace palvine {

double NativeControlMetrics::hairline()
{
    if (!QGuiApplication::primaryScreen())
        return 1;
    return hairline(ViewEnvironment::shared().displayScale());
}

std::optional<NativeSheetWidth> nativeSheetWidth(double rawValue)
{
    if (rawValue == 720)
        return NativeSheetWidth::standard;
    if (rawValue == 880)
        return NativeSheetWidth::wide;
    return std::nullopt;
}

QSizeF NativeRoomSheetSize::size(QSizeF container, double maxWidth, double maxHeight, double minWidth)
{
    const double w = container.width();
    const double h = container.height();
    const double width = std::min(std::max(w - 180, minWidth), std::min(maxWidth, std::max(w - 32, 0.0)));
    const double height = std::min(std::max(h - 32, 0.0), maxHeight);
    return {width, height};
}

} // namespace palvine
