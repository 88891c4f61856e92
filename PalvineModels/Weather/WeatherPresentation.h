#pragma once

#include "PalvineModels/Chat/WeatherForecast.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace palvine {

// Turns the service's weather words, times and figures into what the weather screens show.
class WeatherPresentation {
public:
    WeatherPresentation() = delete;

    // A closed range of fractions within 0...1, lower never above upper.
    struct Range {
        double lower = 0;
        double upper = 1;
        bool operator==(const Range&) const = default;
    };

    // The outfit tiers that have texts, lightest first: "tee", "light_jacket", "sweater_coat", "down".
    static const QStringList& tiers();

    // The localised name of a condition word; words without a text of their own read as cloudy.
    static QString conditionName(const QString& condition);
    // The tier's text, then umbrella and sunscreen texts when asked for, joined; absent without an
    // outfit or for a tier without texts.
    static std::optional<QString> outfitLine(const std::optional<WeatherForecast::Outfit>& outfit);
    // An internet date-time, with or without fractional seconds.
    static std::optional<QDateTime> date(const QString& text);
    // The hour alone in the locale's 12- or 24-hour form ("9 AM"); "—" for an unreadable text.
    static QString hour(const QString& text, const QLocale& locale, const QTimeZone& timeZone);
    // The label of an hour of the day (0...23), written as on 1 January 2000 in UTC.
    static QString legacyHour(int hour, const QLocale& locale);
    // The short weekday of a "yyyy-MM-dd" date, the same in every time zone; the text unchanged
    // when it is not such a date.
    static QString weekday(const QString& date, const QLocale& locale);
    // Where a day's low...high bar sits between the lowest low and highest high of the shown days.
    static Range range(double low, double high, double minimum, double maximum);
    // "40%" for a chance of at least 30 percent (at most 100%); nothing for smaller or unusable chances.
    static std::optional<QString> chance(const std::optional<double>& chance);
};

} // namespace palvine
