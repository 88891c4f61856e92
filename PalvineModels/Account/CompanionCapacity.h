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

        static const auto& codingFields()
        {
            static const auto fields =
                std::make_tuple(coding::field("used", &Studio::used), coding::field("limit", &Studio::limit),
                                coding::field("remaining", &Studio::remaining));
            return fields;
        }
    };

    struct Adopt {
        qint64 used = 0;
        std::optional<qint64> limit; // absent: no limit

        static const auto& codingFields()
        {
            static const auto fields =
                std::make_tuple(coding::field("used", &Adopt::used), coding::field("limit", &Adopt::limit));
            return fields;
        }
    };

    Studio studio;
    Adopt adopt;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("studio", &CompanionCapacity::studio),
                                                   coding::field("adopt", &CompanionCapacity::adopt));
        return fields;
    }
};

} // namespace palvine
