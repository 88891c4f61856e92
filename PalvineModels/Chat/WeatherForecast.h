#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A fuller forecast: every field is optional, so any JSON object decodes. Temperatures are
// floating-point here, unlike the weather card's whole numbers.
struct WeatherForecast {
    struct Hour {
        QString time; // ISO 8601 date and time; the identity of an hour in a list
        double temp = 0;
        QString condition;
        bool night = false;
        std::optional<double> precipChance;

        const QString& id() const { return time; }

        static const auto& codingFields();
    };

    struct Day {
        QString date; // "yyyy-MM-dd"; the identity of a day in a list
        QString condition;
        double high = 0;
        double low = 0;
        std::optional<double> precipChance;

        const QString& id() const { return date; }

        static const auto& codingFields();
    };

    struct Outfit {
        QString tier;
        std::optional<bool> umbrella;
        std::optional<bool> sunscreen;

        bool operator==(const Outfit&) const = default;

        static const auto& codingFields();
    };

    std::optional<double> feelsLike;
    std::optional<double> wind;
    std::optional<QList<Hour>> hours;
    std::optional<QList<Day>> days;
    std::optional<Outfit> outfit;
    std::optional<QString> line;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WeatherForecast::Hour);
PALVINE_CODING_DECLARE(WeatherForecast::Day);
PALVINE_CODING_DECLARE(WeatherForecast::Outfit);
PALVINE_CODING_DECLARE(WeatherForecast);

} // namespace palvine
