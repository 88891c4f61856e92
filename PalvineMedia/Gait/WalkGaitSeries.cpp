#include "PalvineMedia/Gait/WalkGaitSeries.h"

#include <algorithm>
#include <cmath>

namespace palvine {

QList<WalkGaitPoint> WalkGaitSeries::extrapolatePoints(const QList<WalkGaitPoint>& points,
                                                       const QList<WalkGaitPoint>& from, double ahead, double span)
{
    QList<WalkGaitPoint> result;
    const qsizetype count = std::min(points.size(), from.size());
    for (qsizetype i = 0; i < count; ++i) {
        const WalkGaitPoint& a = points[i];
        const WalkGaitPoint& b = from[i];
        result.append({a.x + (a.x - b.x) * ahead / span, a.y + (a.y - b.y) * ahead / span, a.confidence});
    }
    return result;
}

QList<double> WalkGaitSeries::scaledDistances(const QList<WalkGaitPoint>& a, const QList<WalkGaitPoint>& b,
                                              double xScale)
{
    QList<double> result;
    const qsizetype count = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i)
        result.append(std::hypot((a[i].x - b[i].x) * xScale, a[i].y - b[i].y));
    return result;
}

QList<double> WalkGaitSeries::scaledSquaredDistances(const QList<WalkGaitPoint>& a, const QList<WalkGaitPoint>& b,
                                                     double xScale)
{
    QList<double> result;
    const qsizetype count = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const double dx = (a[i].x - b[i].x) * xScale;
        const double dy = a[i].y - b[i].y;
        result.append(dy * dy + dx * dx);
    }
    return result;
}

QList<double> WalkGaitSeries::frameIntervals(const QList<WalkGaitFrame>& frames)
{
    QList<double> result;
    for (qsizetype i = 0; i + 1 < frames.size(); ++i)
        result.append(frames[i + 1].time - frames[i].time);
    return result;
}

QList<double> WalkGaitSeries::successiveDifferences(const QList<double>& values)
{
    QList<double> result;
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        result.append(values[i + 1] - values[i]);
    return result;
}

QList<double> WalkGaitSeries::stanceSpeeds(const QList<TimedWalkGaitStance>& stances)
{
    QList<double> result;
    for (const auto& stance : stances)
        result.append(stance.speed);
    return result;
}

QList<WalkGaitStance> WalkGaitSeries::stances(const QList<TimedWalkGaitStance>& timed)
{
    QList<WalkGaitStance> result;
    for (const auto& stance : timed)
        result.append({stance.left, stance.start, stance.end});
    return result;
}

QList<double> WalkGaitSeries::stanceEnds(const QList<WalkGaitStance>& stances)
{
    QList<double> result;
    for (const auto& stance : stances)
        result.append(stance.end);
    return result;
}

QList<double> WalkGaitSeries::squaredDeviations(const QList<double>& values, double mean)
{
    QList<double> result;
    for (const double value : values)
        result.append((value - mean) * (value - mean));
    return result;
}

QList<double> WalkGaitSeries::scaledTo220(const QList<double>& values)
{
    QList<double> result;
    for (const double value : values)
        result.append(value * 220);
    return result;
}

} // namespace palvine
