// Pin clustering of GlobeGeometry: single-linkage groups, merged while their circles come too close
// and moved off the selected pin, the protected areas and the edges of the view.

#include "PalvineModels/Globe/GlobeGeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace palvine {

namespace {

// Lets candidates exactly at the required distance count as free.
constexpr double tolerance = 0.0000001;

double distanceBetween(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

double distanceToRect(const GlobeGeometry::Rect& rect, double px, double py)
{
    const double dx = std::max({rect.x - px, px - (rect.x + rect.width), 0.0});
    const double dy = std::max({rect.y - py, py - (rect.y + rect.height), 0.0});
    return std::sqrt(dx * dx + dy * dy);
}

void sortByID(QList<GlobeGeometry::Cluster>& clusters)
{
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const GlobeGeometry::Cluster& a, const GlobeGeometry::Cluster& b) {
                         return GlobeGeometry::keyLess(a.id(), b.id());
                     });
}

// Merges the first pair of clusters whose drawn circles come closer than `gap`; true when it did.
bool mergeFirstOverlap(QList<GlobeGeometry::Cluster>& clusters, double gap)
{
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        for (qsizetype j = i + 1; j < clusters.size(); ++j) {
            const auto& a = clusters[i];
            const auto& b = clusters[j];
            if (distanceBetween(a.x(), a.y(), b.x(), b.y()) < a.radius() + b.radius() + gap) {
                clusters[i] = GlobeGeometry::Cluster(a.pins + b.pins);
                clusters.removeAt(j);
                return true;
            }
        }
    }
    return false;
}

GlobeGeometry::Cluster placeCluster(const GlobeGeometry::Cluster& cluster,
                                    const std::optional<GlobeGeometry::Pin>& selected,
                                    const QList<GlobeGeometry::Rect>& protectedRects,
                                    const std::optional<GlobeGeometry::Rect>& bounds, double gap)
{
    const double ax = cluster.anchorX();
    const double ay = cluster.anchorY();
    const double r = cluster.radius();
    const double reach = r + gap;

    const auto isFree = [&](double px, double py) {
        if (selected && distanceBetween(px, py, selected->x, selected->y) < selected->radius + reach - tolerance)
            return false;
        for (const auto& rect : protectedRects) {
            if (distanceToRect(rect, px, py) < reach - tolerance)
                return false;
        }
        if (bounds && !(bounds->x + r <= px && px <= bounds->x + bounds->width - r && bounds->y + r <= py &&
                        py <= bounds->y + bounds->height - r))
            return false;
        return true;
    };
    if (isFree(ax, ay))
        return cluster;

    struct Point {
        double x, y;
    };
    QList<Point> candidates;
    if (selected) {
        const double rho = selected->radius + reach;
        const double beta = std::atan2(ay - selected->y, ax - selected->x);
        for (int k = 0; k < 48; ++k) {
            const double angle = beta + k * std::numbers::pi / 24;
            candidates.append({selected->x + rho * std::cos(angle), selected->y + rho * std::sin(angle)});
        }
    }
    for (const auto& rect : protectedRects) {
        const double left = rect.x - reach;
        const double top = rect.y - reach;
        const double right = rect.x + rect.width + reach;
        const double bottom = rect.y + rect.height + reach;
        candidates.append({{left, ay},
                           {right, ay},
                           {ax, top},
                           {ax, bottom},
                           {left, top},
                           {right, top},
                           {left, bottom},
                           {right, bottom}});
    }
    if (bounds) {
        const double cx = std::max(bounds->x + r, std::min(ax, bounds->x + bounds->width - r));
        const double cy = std::max(bounds->y + r, std::min(ay, bounds->y + bounds->height - r));
        candidates.append({{cx, cy}, {bounds->x + r, cy}, {bounds->x + bounds->width - r, cy}});
    }

    std::optional<Point> best;
    double bestDistance = 0;
    for (const Point& candidate : candidates) {
        if (!isFree(candidate.x, candidate.y))
            continue;
        const double d = distanceBetween(candidate.x, candidate.y, ax, ay);
        if (!best || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    if (!best)
        return cluster;
    GlobeGeometry::Cluster placed(cluster.pins);
    placed.offsetX = best->x - ax;
    placed.offsetY = best->y - ay;
    return placed;
}

} // namespace

bool GlobeGeometry::keyLess(const QString& a, const QString& b)
{
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

GlobeGeometry::Cluster::Cluster(QList<Pin> pins) : pins(std::move(pins))
{
    std::stable_sort(this->pins.begin(), this->pins.end(),
                     [](const Pin& a, const Pin& b) { return keyLess(a.key, b.key); });
}

QString GlobeGeometry::Cluster::id() const
{
    QStringList keys;
    keys.reserve(pins.size());
    for (const Pin& pin : pins)
        keys.append(pin.key);
    return keys.join(u'|');
}

double GlobeGeometry::Cluster::anchorX() const
{
    double sum = 0;
    for (const Pin& pin : pins)
        sum += pin.x;
    return sum / double(pins.size());
}

double GlobeGeometry::Cluster::anchorY() const
{
    double sum = 0;
    for (const Pin& pin : pins)
        sum += pin.y;
    return sum / double(pins.size());
}

double GlobeGeometry::Cluster::radius() const
{
    if (pins.size() == 1)
        return pins.first().radius;
    const double digits = double(QString::number(pins.size()).size());
    return std::max(15.0, 3 * digits + 8);
}

bool GlobeGeometry::Rect::overlaps(double px, double py, double radius) const
{
    return radius > distanceToRect(*this, px, py);
}

QList<GlobeGeometry::Cluster> GlobeGeometry::clusters(const QList<Pin>& pins, double distance, double gap,
                                                      const std::optional<Pin>& selected,
                                                      const QList<Rect>& protectedRects,
                                                      const std::optional<Rect>& bounds)
{
    QList<Pin> remaining;
    for (const Pin& pin : pins) {
        if (!selected || pin.key != selected->key)
            remaining.append(pin);
    }
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const Pin& a, const Pin& b) { return keyLess(a.key, b.key); });

    QList<Cluster> result;
    while (!remaining.isEmpty()) {
        QList<Pin> group{remaining.takeFirst()};
        for (qsizetype i = 0; i < group.size(); ++i) {
            const Pin member = group[i]; // a copy: the group grows while it is scanned
            for (qsizetype j = remaining.size() - 1; j >= 0; --j) {
                const Pin& other = remaining[j];
                const double reach = std::max(distance, member.radius + other.radius + gap);
                if (distanceBetween(member.x, member.y, other.x, other.y) < reach)
                    group.append(remaining.takeAt(j));
            }
        }
        result.append(Cluster(group));
    }

    while (mergeFirstOverlap(result, gap)) {
    }
    bool merged = true;
    while (merged) {
        for (Cluster& cluster : result)
            cluster = placeCluster(cluster, selected, protectedRects, bounds, gap);
        sortByID(result);
        merged = mergeFirstOverlap(result, gap);
    }
    sortByID(result);
    return result;
}

} // namespace palvine
