#include "PalvineMac/RoomView/NativeTouchHoverThrottle.h"

#include <cmath>

namespace palvine {

bool NativeTouchHoverThrottle::shouldLookUp(QPointF at, double uptime)
{
    if (point && uptime - time < interval)
        return false;
    if (point && std::hypot(at.x() - point->x(), at.y() - point->y()) <= distance)
        return false;
    point = at;
    time = uptime;
    return true;
}

} // namespace palvine
