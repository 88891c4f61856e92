#include "PalvineModels/Desktop/DesktopFocusTimer.h"

#include <cmath>

namespace palvine {

bool DesktopFocusTimer::start(qint64 minutes, DesktopDate at)
{
    if (minutes < 1 || minutes > 1440)
        return false;
    deadline = at + double(minutes) * 60.0;
    return true;
}

double DesktopFocusTimer::remaining(DesktopDate at) const
{
    if (!deadline)
        return 0;
    const double left = *deadline - at;
    return std::isnan(left) || left < 0 ? 0.0 : left;
}

} // namespace palvine
