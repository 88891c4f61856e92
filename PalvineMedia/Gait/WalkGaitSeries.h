#pragma once

#include "PalvineMedia/Gait/WalkGaitRecords.h"

#include <QList>

namespace palvine {

// Element-wise arithmetic of the walk-gait analysis; pairwise functions stop at the shorter input.
namespace WalkGaitSeries {
QList<WalkGaitPoint> extrapolatePoints(const QList<WalkGaitPoint>& points, const QList<WalkGaitPoint>& from,
                                       double ahead, double span);
QList<double> scaledDistances(const QList<WalkGaitPoint>& a, const QList<WalkGaitPoint>& b, double xScale);
QList<double> scaledSquaredDistances(const QList<WalkGaitPoint>& a, const QList<WalkGaitPoint>& b, double xScale);
QList<double> frameIntervals(const QList<WalkGaitFrame>& frames);
QList<double> successiveDifferences(const QList<double>& values);
QList<double> stanceSpeeds(const QList<TimedWalkGaitStance>& stances);
QList<WalkGaitStance> stances(const QList<TimedWalkGaitStance>& stances);
QList<double> stanceEnds(const QList<WalkGaitStance>& stances);
QList<double> squaredDeviations(const QList<double>& values, double mean);
QList<double> scaledTo220(const QList<double>& values);
} // namespace WalkGaitSeries

} // namespace palvine
