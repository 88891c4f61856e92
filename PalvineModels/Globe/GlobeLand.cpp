#include "PalvineModels/Globe/GlobeLand.h"

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Globe/GlobeGeometry.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

struct Land {
    QList<QList<QList<double>>> rings;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("rings", &Land::rings));
        return fields;
    }
};

// Points of one segment, its end left out: at least one every 2 degrees of its larger span. Valid
// coordinates keep the count within 90.
int segmentSteps(const GlobeCoordinate& a, const GlobeCoordinate& b)
{
    const double longitudeSpan = std::abs(b.longitude - a.longitude);
    const double span = std::max(std::abs(b.latitude - a.latitude), std::min(longitudeSpan, 360 - longitudeSpan));
    return std::max(1, int(std::ceil(span * 0.5)));
}

} // namespace

QList<GlobeRing> GlobeLand::decode(const QByteArray& json)
{
    if (json.size() > maxFileBytes)
        return {};
    Land land;
    try {
        land = coding::decode<Land>(json);
    } catch (const DecodingError&) {
        return {};
    }

    QList<GlobeRing> result;
    result.reserve(land.rings.size());
    qsizetype total = 0;
    for (const auto& fileRing : land.rings) {
        GlobeRing points;
        for (const auto& point : fileRing) {
            if (point.size() != 2)
                continue;
            const GlobeCoordinate coordinate(point[1], point[0]);
            if (coordinate.isValid())
                points.append(coordinate);
        }
        const qsizetype q = points.size();
        if (q < 3) {
            total += q;
            result.append(points);
            continue;
        }
        GlobeRing ring;
        for (qsizetype i = 0; i < q; ++i) {
            const GlobeCoordinate& from = points[i];
            const GlobeCoordinate& to = points[(i + 1) % q];
            const int steps = segmentSteps(from, to);
            total += steps;
            if (total > maxPoints)
                return {};
            const QList<GlobeCoordinate> segment = GlobeGeometry::greatCircle(from, to, steps);
            ring.append(segment.first(segment.size() - 1));
        }
        result.append(ring);
    }
    return result;
}

const QList<GlobeRing>& GlobeLand::rings()
{
    static const QList<GlobeRing> loaded = [] {
        QFile file(QStringLiteral(":/PalvineModels/globe-land.json"));
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
            return QList<GlobeRing>();
        return decode(file.readAll());
    }();
    return loaded;
}

} // namespace palvine
