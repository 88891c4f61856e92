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

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ClientHub);

} // namespace palvine
