#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// Remaining years of life by country or region and age, for the life-in-weeks tool. `countries`
// maps an upper-case code ("WORLD" for the whole world) to a map from an age, written as a decimal
// number, to the expected remaining years at that age.
struct LifeExpectancyTable {
    QString source;
    qint64 year = 0;
    QMap<QString, QMap<QString, double>> countries;

    // The table bundled with the module, loaded once; absent when the resource is missing or broken.
    static const std::optional<LifeExpectancyTable>& bundled();

    // Interpolated in the country's figures, else in "WORLD"'s; absent for a negative or non-finite
    // age and for an age outside the listed ones.
    std::optional<double> remainingYears(double age, const std::optional<QString>& country) const;
    // The remaining years in weeks (52.18 a year), rounded half away from zero.
    std::optional<qint64> remainingWeeks(double age, const std::optional<QString>& country) const;
    // The source line under the grid: the source up to its first comma, " · " and the year.
    QString citation(const QLocale& locale) const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(LifeExpectancyTable);

} // namespace palvine
