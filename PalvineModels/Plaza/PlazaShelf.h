#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Plaza/PlazaCategory.h"
#include "PalvineModels/Plaza/PlazaWork.h"

#include <QList>

namespace palvine {

// One page of the plaza's listing for one category and sort order; pages count from 0.
struct PlazaShelf {
    QList<PlazaCategory> categories;
    QList<PlazaWork> items;
    qint64 page = 0;
    bool more = false;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaShelf);

} // namespace palvine
