#include "PalvineModels/Globe/GlobeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace palvine {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double twoPi = 6.283185307179586;
constexpr double rimStep = 0.03490658503988659; // 2 degrees

struct Vector3 {
    double x, y, z;
};

Vector3 earthVector(const GlobeCoordinate& c)
{
    const double phi = c.latitude * radiansPerDegree;
    const double lambda = c.longitude * radiansPerDegree;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

GlobeCoordinate coordinateOf(const Vector3& w)
{
    return GlobeCoordinate(std::asin(std::clamp(w.z, -1.0, 1.0)) / radiansPerDegree,
                           std::atan2(w.y, w.x) / radiansPerDegree);
}

// Where the edge from a visible to a hidden point (or back) meets the rim of the disc.
GlobeVector crossing(const GlobeVector& a, const GlobeVector& b)
{
    const double t = a.z / (a.z - b.z);
    const double cx = a.x + t * (b.x - a.x);
    const double cy = a.y + t * (b.y - a.y);
    const double length = std::sqrt(cx * cx + cy * cy);
    if (length > 1e-12)
        return GlobeVector(cx / length, cy / length, 0);
    return GlobeVector(cx, cy, 0);
}

// The turn along the rim, counted in the direction of growing angle, from angle `alpha` to `point`.
double rimTurn(double alpha, const GlobeVector& point)
{
    double delta = std::atan2(point.y, point.x) - alpha;
    if (!std::isfinite(delta))
        return 0; // a broken point closes its polygon without a rim detour
    while (delta < -1e-9)
        delta += twoPi;
    return delta;
}

} // namespace

GlobeVector GlobeGeometry::project(const GlobeCoordinate& coordinate, const GlobeRotation& rotation)
{
    const double phi = coordinate.latitude * radiansPerDegree;
    const double phi0 = rotation.latitude * radiansPerDegree;
    const double delta = (coordinate.longitude - rotation.longitude) * radiansPerDegree;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double cosPhi0 = std::cos(phi0);
    const double sinPhi0 = std::sin(phi0);
    return GlobeVector(cosPhi * std::sin(delta), sinPhi0 * cosPhi * std::cos(delta) - cosPhi0 * sinPhi,
                       cosPhi0 * cosPhi * std::cos(delta) + sinPhi0 * sinPhi);
}

QList<GlobeCoordinate> GlobeGeometry::greatCircle(const GlobeCoordinate& from, const GlobeCoordinate& to, int steps)
{
    const int n = std::clamp(steps, 1, maxGreatCircleSteps);
    const Vector3 va = earthVector(from);
    const Vector3 vb = earthVector(to);
    // The angle from both the dot and the cross product: acos of a rounded dot product leaves equal
    // points about 1e-8 apart, which would make the route wander instead of staying put.
    const Vector3 cross{va.y * vb.z - va.z * vb.y, va.z * vb.x - va.x * vb.z, va.x * vb.y - va.y * vb.x};
    const double dot = std::clamp(va.x * vb.x + va.y * vb.y + va.z * vb.z, -1.0, 1.0);
    const double theta = std::atan2(std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z), dot);
    const double s = std::sin(theta);
    const bool degenerate = std::abs(s) < 1e-8;

    // Antipodes: half a great circle through a direction square to the start.
    Vector3 q{0, 0, 0};
    if (degenerate && theta >= 1e-8) {
        q = std::abs(std::sin(from.latitude * radiansPerDegree)) < 0.9 ? Vector3{-va.y, va.x, 0}
                                                                       : Vector3{0, va.z, -va.y};
        const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        if (length > 1e-12)
            q = {q.x / length, q.y / length, q.z / length};
    }

    QList<GlobeCoordinate> route;
    route.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / double(n);
        if (degenerate && theta < 1e-8) {
            route.append(from);
        } else if (degenerate) {
            const double c = std::cos(t * std::numbers::pi);
            const double sn = std::sin(t * std::numbers::pi);
            route.append(coordinateOf({c * va.x + sn * q.x, c * va.y + sn * q.y, c * va.z + sn * q.z}));
        } else {
            const double wa = std::sin((1 - t) * theta) / s;
            const double wb = std::sin(t * theta) / s;
            Vector3 w{wa * va.x + wb * vb.x, wa * va.y + wb * vb.y, wa * va.z + wb * vb.z};
            const double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
            if (length > 1e-12)
                w = {w.x / length, w.y / length, w.z / length};
            route.append(coordinateOf(w));
        }
    }
    return route;
}

QList<QList<GlobeVector>> GlobeGeometry::clippedRing(const GlobeRing& ring, const GlobeRotation& rotation)
{
    QList<GlobeVector> points;
    points.reserve(ring.size());
    for (const GlobeCoordinate& coordinate : ring)
        points.append(project(coordinate, rotation));
    const qsizetype m = points.size();
    if (m < 3)
        return {};

    qsizetype start = -1;
    for (qsizetype i = 0; i < m && start < 0; ++i) {
        if (!points[i].visible())
            start = i;
    }
    if (start < 0)
        return {points};

    // Walking from a hidden point, every arc runs from an entry on the rim to an exit on the rim.
    QList<QList<GlobeVector>> arcs;
    QList<GlobeVector> current;
    for (qsizetype i = 0; i < m; ++i) {
        const qsizetype a = (start + i) % m;
        const qsizetype b = (a + 1) % m;
        const bool aVisible = points[a].visible();
        const bool bVisible = points[b].visible();
        if (aVisible && bVisible) {
            current.append(points[b]);
        } else if (aVisible) {
            current.append(crossing(points[a], points[b]));
            arcs.append(current);
            current.clear();
        } else if (bVisible) {
            current = {crossing(points[a], points[b]), points[b]};
        }
    }

    QList<QList<GlobeVector>> polygons;
    QList<bool> pending(arcs.size(), true);
    for (qsizetype first = 0; first < arcs.size(); ++first) {
        if (!pending[first])
            continue;
        pending[first] = false;
        QList<GlobeVector> polygon;
        qsizetype cur = first;
        while (true) {
            polygon.append(arcs[cur]);
            const GlobeVector& exit = polygon.last();
            const double alpha = std::atan2(exit.y, exit.x);

            // The pending arcs first, then the polygon's own start; the earliest wins a tie.
            qsizetype next = first;
            double nextTurn = 0;
            double nextKey = 0;
            bool found = false;
            auto consider = [&](qsizetype candidate) {
                const double turn = rimTurn(alpha, arcs[candidate].first());
                const double key = std::max(turn, 0.0);
                if (!found || key < nextKey) {
                    found = true;
                    next = candidate;
                    nextTurn = turn;
                    nextKey = key;
                }
            };
            for (qsizetype candidate = 0; candidate < arcs.size(); ++candidate) {
                if (pending[candidate])
                    consider(candidate);
            }
            consider(first);

            const double d = std::max(nextTurn, 0.0);
            const int count = std::max(1, int(std::ceil(d / rimStep))); // d < 2 pi + 1e-9: at most 181
            for (int j = 1; j <= count; ++j) {
                const double angle = alpha + double(j) * d / double(count);
                polygon.append(GlobeVector(std::cos(angle), std::sin(angle), 0));
            }
            if (next == first)
                break;
            pending[next] = false;
            cur = next;
        }
        if (polygon.size() >= 3)
            polygons.append(polygon);
    }
    return polygons;
}

} // namespace palvine
