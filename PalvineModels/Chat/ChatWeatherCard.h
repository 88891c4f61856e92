#pragma once

#include "PalvineModels/Chat/WeatherForecast.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The weather of one place on one day, as a reply or the weather read sends it. All temperatures
// are whole numbers in `unit`; `forecast` is the only field a reader may replace after decoding.
struct ChatWeatherCard {
    struct Hour {
        qint64 hour = 0;
        QString condition;
        bool night = false;
        qint64 temp = 0;

        static const auto& codingFields();
    };

    QString place;
    QString date;
    qint64 daysAhead = 0;
    QString unit;
    std::optional<qint64> now;
    qint64 high = 0;
    qint64 low = 0;
    QString condition;
    bool night = false;
    std::optional<double> precip;
    QList<Hour> hours;
    std::optional<WeatherForecast> forecast;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatWeatherCard::Hour);
PALVINE_CODING_DECLARE(ChatWeatherCard);

} // namespace palvine
