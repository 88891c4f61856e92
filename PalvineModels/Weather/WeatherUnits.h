#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace palvine {

// The user's weather units: Fahrenheit and miles per hour for the US measurement system, else
// Celsius and kilometres per hour.
struct WeatherUnits {
    bool usesUS = false;

    explicit WeatherUnits(bool usesUS) : usesUS(usesUS) {}
    explicit WeatherUnits(const QLocale& locale);

    QString temperatureUnit() const;
    QString windUnit() const;

    // A temperature given in `sourceUnit` ("F", else Celsius) as a whole number in the user's unit;
    // absent for a value that is not finite or too large for a whole number.
    std::optional<qint64> temperature(double value, const QString& sourceUnit) const;
    // The temperature followed by "°" (21°); "—" when there is no whole number.
    QString degrees(double value, const QString& sourceUnit) const;
    // A speed given in km/h, in the user's unit: "12 km/h", "7 mph" ("—" in place of an unusable number).
    QString wind(double kilometresPerHour) const;
};

} // namespace palvine
