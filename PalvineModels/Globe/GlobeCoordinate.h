#pragma once

#include <QList>

namespace palvine {

// A geographic point in degrees, north and east positive.
struct GlobeCoordinate {
    double latitude = 0;
    double longitude = 0;

    GlobeCoordinate() = default;
    GlobeCoordinate(double latitude, double longitude) : latitude(latitude), longitude(longitude) {}

    // Finite, |latitude| <= 90 and |longitude| <= 180.
    bool isValid() const;
    bool operator==(const GlobeCoordinate&) const = default;
};

// The orientation of the globe: the geographic point at the centre of the disc.
struct GlobeRotation {
    double latitude = 0;
    double longitude = 0;

    GlobeRotation() = default;
    GlobeRotation(double latitude, double longitude) : latitude(latitude), longitude(longitude) {}

    // A rotation that shows `coordinate` at the centre, its longitude within 180 degrees of this
    // one's, so an animated turn takes the short way.
    GlobeRotation centered(const GlobeCoordinate& coordinate) const;
    bool operator==(const GlobeRotation&) const = default;
};

// A point of the unit sphere in view space: x to the right, y downwards, z towards the viewer.
struct GlobeVector {
    double x = 0;
    double y = 0;
    double z = 0;

    GlobeVector() = default;
    GlobeVector(double x, double y, double z) : x(x), y(y), z(z) {}

    // On the near half, with a small tolerance at the horizon.
    bool visible() const;
    GlobeVector normalized() const;
    bool operator==(const GlobeVector&) const = default;
};

using GlobeRing = QList<GlobeCoordinate>;

} // namespace palvine
