#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The hub: the companion's home picture.
struct ClientHub {
    std::optional<QString> posterUrl;
    std::optional<QString> alphaUrl;
    qint64 width = 0;
    qint64 height = 0;

    // Alias of posterUrl, never encoded.
    const std::optional<QString>& posterURL() const { return posterUrl; }

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("posterUrl", &ClientHub::posterUrl), field("alphaUrl", &ClientHub::alphaUrl),
                            field("width", &ClientHub::width), field("height", &ClientHub::height));
        return fields;
    }
};

} // namespace palvine
