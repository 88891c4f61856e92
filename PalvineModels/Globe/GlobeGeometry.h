#pragma once

#include "PalvineModels/Globe/GlobeCoordinate.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The globe's geometry as pure functions: the orthographic projection onto the unit disc, great-circle
// routes, land rings clipped at the horizon, and the clustering of pins in view coordinates.
struct GlobeGeometry {
    GlobeGeometry() = delete;

    // Route lengths beyond this many steps are cut to it, so a wild count cannot exhaust memory.
    static constexpr int maxGreatCircleSteps = 100000;

    static GlobeVector project(const GlobeCoordinate& coordinate, const GlobeRotation& rotation);
    // max(1, steps) + 1 coordinates from `from` towards `to`.
    static QList<GlobeCoordinate> greatCircle(const GlobeCoordinate& from, const GlobeCoordinate& to, int steps);
    // The polygons that cover the visible part of one ring, closed along the rim of the disc.
    static QList<QList<GlobeVector>> clippedRing(const GlobeRing& ring, const GlobeRotation& rotation);

    // One pin in view coordinates (points, origin top left, y downwards).
    struct Pin {
        QString key;
        double x = 0;
        double y = 0;
        double radius = 0;

        Pin() = default;
        Pin(QString key, double x, double y, double radius) : key(std::move(key)), x(x), y(y), radius(radius) {}
        bool operator==(const Pin&) const = default;
    };

    // Pins drawn as one, kept sorted by key; offsets shift the drawn centre from the anchor.
    struct Cluster {
        QList<Pin> pins;
        double offsetX = 0;
        double offsetY = 0;

        Cluster() = default;
        explicit Cluster(QList<Pin> pins);

        QString id() const;
        double anchorX() const;
        double anchorY() const;
        double x() const { return anchorX() + offsetX; }
        double y() const { return anchorY() + offsetY; }
        double radius() const;
        bool operator==(const Cluster&) const = default;
    };

    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        Rect() = default;
        Rect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

        // A circle that only touches the rectangle does not overlap it.
        bool overlaps(double x, double y, double radius) const;
        bool operator==(const Rect&) const = default;
    };

    static QList<Cluster> clusters(const QList<Pin>& pins, double distance, double gap,
                                   const std::optional<Pin>& selected, const QList<Rect>& protectedRects,
                                   const std::optional<Rect>& bounds);

    // Pin keys and cluster ids order by Unicode scalar values after NFC normalisation.
    static bool keyLess(const QString& a, const QString& b);
};

} // namespace palvine
