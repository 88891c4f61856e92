#pragma once

#include "PalvineModels/Plaza/PlazaCategory.h"

#include <QList>
#include <QStringList>

namespace palvine {

// Which category chips the plaza shows, and in which order.
class PlazaCategoryVisibility {
public:
    PlazaCategoryVisibility() = delete;

    // "all" followed by the distinct keys (other than "all") that hold works, in code-point order;
    // empty when fewer than two such keys exist, so the bar disappears.
    static QStringList keys(const QList<PlazaCategory>& categories);
};

} // namespace palvine
