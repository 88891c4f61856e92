#pragma once

#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <optional>

namespace palvine {

// The companion's own focus countdown.
struct DesktopFocusTimer {
    std::optional<DesktopDate> deadline;

    // Starts a countdown of 1 to 1440 whole minutes; any other length changes nothing and answers false.
    bool start(qint64 minutes, DesktopDate at);
    void stop() { deadline.reset(); }
    // Seconds left, never negative; 0 without a deadline.
    double remaining(DesktopDate at) const;
    // A countdown that ran out is not running, though its deadline stays until stop().
    bool isRunning(DesktopDate at) const { return deadline && remaining(at) > 0; }
};

} // namespace palvine
