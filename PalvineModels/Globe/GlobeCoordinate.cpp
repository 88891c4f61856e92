#include "PalvineModels/Globe/GlobeCoordinate.h"

#include <cmath>

namespace palvine {

bool GlobeCoordinate::isValid() const
{
    return std::isfinite(latitude) && std::abs(latitude) <= 90 && std::isfinite(longitude) &&
           std::abs(longitude) <= 180;
}

GlobeRotation GlobeRotation::centered(const GlobeCoordinate& coordinate) const
{
    double d = std::fmod(coordinate.longitude - longitude, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return GlobeRotation(coordinate.latitude, longitude + d);
}

bool GlobeVector::visible() const
{
    return z >= -1e-9;
}

GlobeVector GlobeVector::normalized() const
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 1e-12)
        return GlobeVector(x / length, y / length, z / length);
    return *this;
}

} // namespace palvine
