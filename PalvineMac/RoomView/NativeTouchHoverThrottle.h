#pragma once

#include <QPointF>

#include <optional>

namespace palvine {

// Paces the look-ups of the touch zone under a hovering pointer: at most one every 0.1 s, and only
// when the pointer moved by more than 0.01 (in unit coordinates) since the last one.
struct NativeTouchHoverThrottle {
    static constexpr double interval = 0.1;
    static constexpr double distance = 0.01;

    std::optional<QPointF> point;
    double time = 0;

    // Whether to look up at `at` now (`uptime` in seconds); a yes remembers the point and the time.
    bool shouldLookUp(QPointF at, double uptime);
};

} // namespace palvine
