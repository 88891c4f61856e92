#pragma once

#include "PalvineModels/Globe/GlobeCoordinate.h"

#include <QByteArray>
#include <QList>

namespace palvine {

// The land outlines of the globe, read once from the module's "globe-land.json" and densified so that
// a segment gets a point at least every 2 degrees. Empty when the file is missing or broken.
struct GlobeLand {
    GlobeLand() = delete;

    // Files larger than this, or that densify to more points than the next limit, count as broken.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
    static constexpr qsizetype maxPoints = 4'000'000;

    static const QList<GlobeRing>& rings();

    // The densified rings of a land file: {"rings": [[[longitude, latitude], ...], ...]}. Points that
    // are not two numbers, or not a valid coordinate, are skipped; a file that does not decode gives none.
    static QList<GlobeRing> decode(const QByteArray& json);
};

} // namespace palvine
