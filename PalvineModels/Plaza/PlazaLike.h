#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The service's answer to a like or an unlike: the state and count after the change.
struct PlazaLike {
    bool liked = false;
    qint64 likes = 0;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaLike);

} // namespace palvine
