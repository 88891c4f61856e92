#include "PalvineModels/Rooms/NativeFocusGeometry.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

double unit(double value)
{
    if (!(value > 0)) // NaN reads as 0
        return 0;
    return value > 1 ? 1 : value;
}

double place(double viewport, double content, double focus)
{
    const double origin = viewport * 0.5 - content * focus;
    return std::min(std::max(origin, viewport - content), 0.0);
}

} // namespace

QRectF NativeFocusGeometry::frame(const QSizeF& viewport, double aspect, const QPointF& focus)
{
    if (!(viewport.width() > 0) || !(viewport.height() > 0) || !std::isfinite(aspect) || !(aspect > 0))
        return QRectF(0, 0, 0, 0);
    const double width = std::max(viewport.width(), viewport.height() * aspect);
    const double height = width / aspect;
    return QRectF(place(viewport.width(), width, unit(focus.x())), place(viewport.height(), height, unit(focus.y())),
                  width, height);
}

} // namespace palvine
