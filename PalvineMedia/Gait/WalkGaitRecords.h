#pragma once

#include <QList>

namespace palvine {

// A tracked point of the walking companion in one frame.
struct WalkGaitPoint {
    double x = 0;
    double y = 0;
    float confidence = 0;
    bool operator==(const WalkGaitPoint&) const = default;
};

struct WalkGaitFrame {
    double time = 0;
    QList<WalkGaitPoint> left;
    QList<WalkGaitPoint> right;
};

struct WalkGaitStance {
    bool left = false;
    double start = 0;
    double end = 0;
    bool operator==(const WalkGaitStance&) const = default;
};

// A stance with the speed measured over it, while the analysis works.
struct TimedWalkGaitStance {
    bool left = false;
    double start = 0;
    double end = 0;
    double speed = 0;
};

} // namespace palvine
