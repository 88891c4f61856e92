#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <optional>

namespace palvine {

// How many companions the account has and may have: made in the studio and adopted from the catalogue.
struct CompanionCapacity {
    struct Studio {
        qint64 used = 0;
        qint64 limit = 0;
        qint64 remaining = 0; // the service's count, never recomputed

        static const auto& codingFields();
    };

    struct Adopt {
        qint64 used = 0;
        std::optional<qint64> limit; // absent: no limit

        static const auto& codingFields();
    };

    Studio studio;
    Adopt adopt;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionCapacity::Studio);
PALVINE_CODING_DECLARE(CompanionCapacity::Adopt);
PALVINE_CODING_DECLARE(CompanionCapacity);

} // namespace palvine
