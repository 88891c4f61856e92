#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// One of the user's companions as a plaza publication. A `lock` wins over everything, then a `live`
// publication, then the `last` outcome.
struct PlazaShare {
    // The current publication: "published", or still under review.
    struct Live {
        QString id;
        QString status;

        static const auto& codingFields();
    };

    // The outcome of the last publication that is no longer live: "taken_down", or rejected.
    struct Last {
        QString status;
        std::optional<QString> reason;

        static const auto& codingFields();
    };

    QString name;
    QString kit;
    std::optional<QString> lock;
    bool consent = false;
    std::optional<Live> live;
    std::optional<Last> last;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaShare::Live);
PALVINE_CODING_DECLARE(PlazaShare::Last);
PALVINE_CODING_DECLARE(PlazaShare);

} // namespace palvine
