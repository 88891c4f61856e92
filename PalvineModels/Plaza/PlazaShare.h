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

        static const auto& codingFields()
        {
            using coding::field;
            static const auto fields = std::make_tuple(field("id", &Live::id), field("status", &Live::status));
            return fields;
        }
    };

    // The outcome of the last publication that is no longer live: "taken_down", or rejected.
    struct Last {
        QString status;
        std::optional<QString> reason;

        static const auto& codingFields()
        {
            using coding::field;
            static const auto fields = std::make_tuple(field("status", &Last::status), field("reason", &Last::reason));
            return fields;
        }
    };

    QString name;
    QString kit;
    std::optional<QString> lock;
    bool consent = false;
    std::optional<Live> live;
    std::optional<Last> last;

    static const auto& codingFields()
    {
        using coding::field;
        using S = PlazaShare;
        static const auto fields =
            std::make_tuple(field("name", &S::name), field("kit", &S::kit), field("lock", &S::lock),
                            field("consent", &S::consent), field("live", &S::live), field("last", &S::last));
        return fields;
    }
};

} // namespace palvine
