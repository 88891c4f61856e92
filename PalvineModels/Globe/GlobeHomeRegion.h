#pragma once

#include "PalvineModels/Globe/GlobeCoordinate.h"

#include <QString>
#include <optional>

namespace palvine {

// A rough centre for the regions the globe knows, where the route to a destination starts.
struct GlobeHomeRegion {
    GlobeHomeRegion() = delete;

    // The region code is matched case-insensitively; unknown or missing codes give nothing.
    static std::optional<GlobeCoordinate> coordinate(const std::optional<QString>& code);
};

} // namespace palvine
