#include "PalvineModels/Weather/WeatherUnits.h"

#include "PalvineModels/SafeInteger.h"

#include <cmath>

namespace palvine {

WeatherUnits::WeatherUnits(const QLocale& locale) : usesUS(locale.measurementSystem() == QLocale::ImperialUSSystem) {}

QString WeatherUnits::temperatureUnit() const
{
    return usesUS ? QStringLiteral("F") : QStringLiteral("C");
}

QString WeatherUnits::windUnit() const
{
    return usesUS ? QStringLiteral("mph") : QStringLiteral("km/h");
}

std::optional<qint64> WeatherUnits::temperature(double value, const QString& sourceUnit) const
{
    double celsius = sourceUnit == u"F" ? (value - 32) * 5 / 9 : value;
    const double shown = usesUS ? celsius * 9 / 5 + 32 : celsius;
    return truncatedInt64(std::round(shown));
}

QString WeatherUnits::degrees(double value, const QString& sourceUnit) const
{
    const auto whole = temperature(value, sourceUnit);
    return whole ? QString::number(*whole) + QStringLiteral("\u00B0") : QStringLiteral("\u2014");
}

QString WeatherUnits::wind(double kilometresPerHour) const
{
    const auto whole = truncatedInt64(std::round(usesUS ? kilometresPerHour / 1.609344 : kilometresPerHour));
    return (whole ? QString::number(*whole) : QStringLiteral("\u2014")) + u' ' + windUnit();
}

} // namespace palvine
