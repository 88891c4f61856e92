#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// One category of the plaza with the number of works in it; "all" stands for the whole plaza.
// A category other than "all" in the state "filling" is shown locked.
struct PlazaCategory {
    QString key;
    qint64 count = 0;
    QString state;

    bool operator==(const PlazaCategory&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaCategory);

} // namespace palvine
