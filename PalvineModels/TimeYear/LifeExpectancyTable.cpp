#include "PalvineModels/TimeYear/LifeExpectancyTable.h"

#include "PalvineModels/SafeInteger.h"
#include "PalvineModels/TimeYear/TimeFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace palvine {

namespace {

constexpr double kWeeksPerYear = 52.18;

std::optional<double> ageOf(const QString& key)
{
    static const QRegularExpression decimal(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (!decimal.match(key).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double age = key.toDouble(&ok);
    if (!ok || !std::isfinite(age))
        return std::nullopt;
    return age;
}

std::optional<double> interpolate(const QMap<QString, double>& figures, double age)
{
    std::vector<std::pair<double, double>> pairs;
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        const auto listedAge = ageOf(it.key());
        if (listedAge && std::isfinite(it.value()) && it.value() >= 0)
            pairs.emplace_back(*listedAge, it.value());
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::pair<double, double>* lower = nullptr;
    const std::pair<double, double>* upper = nullptr;
    for (const auto& pair : pairs) {
        if (pair.first == age)
            return pair.second;
        if (pair.first < age)
            lower = &pair;
        else if (!upper)
            upper = &pair;
    }
    if (!lower || !upper)
        return std::nullopt;
    return lower->second + (age - lower->first) * (upper->second - lower->second) / (upper->first - lower->first);
}

} // namespace

const std::optional<LifeExpectancyTable>& LifeExpectancyTable::bundled()
{
    static const std::optional<LifeExpectancyTable> table = []() -> std::optional<LifeExpectancyTable> {
        QFile file(QStringLiteral(":/PalvineModels/life-expectancy.json"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        try {
            return coding::decode<LifeExpectancyTable>(file.readAll(), coding::propertyNames);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }();
    return table;
}

std::optional<double> LifeExpectancyTable::remainingYears(double age, const std::optional<QString>& country) const
{
    if (!std::isfinite(age) || age < 0)
        return std::nullopt;
    if (country) {
        const auto figures = countries.constFind(country->toUpper());
        if (figures != countries.constEnd()) {
            if (const auto years = interpolate(*figures, age))
                return years;
        }
    }
    const auto world = countries.constFind(QStringLiteral("WORLD"));
    if (world == countries.constEnd())
        return std::nullopt;
    return interpolate(*world, age);
}

std::optional<qint64> LifeExpectancyTable::remainingWeeks(double age, const std::optional<QString>& country) const
{
    const auto years = remainingYears(age, country);
    if (!years)
        return std::nullopt;
    // std::round rounds halves away from zero; a huge figure in the data yields no answer.
    return truncatedInt64(std::round(*years * kWeeksPerYear));
}

QString LifeExpectancyTable::citation(const QLocale& locale) const
{
    const QStringList pieces = source.split(u',', Qt::SkipEmptyParts);
    const QString name = pieces.isEmpty() ? source : pieces.first();
    return name + QStringLiteral(" \u00B7 ") + TimeFormat(locale).integer(year, false);
}

} // namespace palvine

namespace palvine {

const auto& LifeExpectancyTable::codingFields()
{
    using coding::field;
    using T = LifeExpectancyTable;
    static const auto fields =
        std::make_tuple(field("source", &T::source), field("year", &T::year), field("countries", &T::countries));
    return fields;
}

PALVINE_CODING_DEFINE(LifeExpectancyTable);

} // namespace palvine
