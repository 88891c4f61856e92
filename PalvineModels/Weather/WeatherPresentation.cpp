#include "PalvineModels/Weather/WeatherPresentation.h"

#include "PalvineModels/SafeInteger.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

// The hour-alone pattern of a locale. Qt has no skeleton-to-pattern lookup: the supported languages
// get their usual forms, others their short time format without minutes and seconds.
QString hourPattern(const QLocale& locale)
{
    static const QHash<QLocale::Language, QString> patterns{
        {QLocale::Chinese, QStringLiteral("H时")},     {QLocale::Japanese, QStringLiteral("H時")},
        {QLocale::Korean, QStringLiteral("AP h시")},   {QLocale::French, QStringLiteral("HH 'h'")},
        {QLocale::German, QStringLiteral("HH 'Uhr'")},
    };
    const auto known = patterns.constFind(locale.language());
    if (known != patterns.constEnd())
        return *known;
    static const QRegularExpression minutesAndSeconds(QStringLiteral("[:.,]?\\s*(?:mm?|ss?|zzz|z)\\b|\\s*t+\\b"));
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    pattern.remove(minutesAndSeconds);
    pattern = pattern.trimmed();
    return pattern.isEmpty() ? QStringLiteral("HH") : pattern;
}

} // namespace

const QStringList& WeatherPresentation::tiers()
{
    static const QStringList list{QStringLiteral("tee"), QStringLiteral("light_jacket"), QStringLiteral("sweater_coat"),
                                  QStringLiteral("down")};
    return list;
}

QString WeatherPresentation::conditionName(const QString& condition)
{
    QString word = condition;
    if (word == u"thunder")
        word = QStringLiteral("storm");
    else if (word == u"showers")
        word = QStringLiteral("rain");
    const QString locale = NativeCopy::locale();
    QString key = QStringLiteral("c2.sky.") + word;
    if (!NativeCopy::contains(key, locale))
        key = QStringLiteral("c2.sky.cloudy");
    return NativeCopy::text(key, locale);
}

std::optional<QString> WeatherPresentation::outfitLine(const std::optional<WeatherForecast::Outfit>& outfit)
{
    if (!outfit || !tiers().contains(outfit->tier))
        return std::nullopt;
    const QString locale = NativeCopy::locale();
    QStringList parts{NativeCopy::text(QStringLiteral("weather.tier.") + outfit->tier, locale)};
    if (outfit->umbrella.value_or(false))
        parts.append(NativeCopy::text(QStringLiteral("weather.umbrella"), locale));
    if (outfit->sunscreen.value_or(false))
        parts.append(NativeCopy::text(QStringLiteral("weather.sunscreen"), locale));
    return parts.join(NativeCopy::text(QStringLiteral("weather.join"), locale));
}

std::optional<QDateTime> WeatherPresentation::date(const QString& text)
{
    return NativeDate::parse(text);
}

QString WeatherPresentation::hour(const QString& text, const QLocale& locale, const QTimeZone& timeZone)
{
    const auto moment = date(text);
    if (!moment)
        return QStringLiteral("\u2014");
    return locale.toString(moment->toTimeZone(timeZone), hourPattern(locale));
}

QString WeatherPresentation::legacyHour(int hour, const QLocale& locale)
{
    const QDateTime moment = QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(hour) * 3600);
    return WeatherPresentation::hour(moment.toString(Qt::ISODate), locale, QTimeZone::utc());
}

QString WeatherPresentation::weekday(const QString& date, const QLocale& locale)
{
    static const QRegularExpression form(QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2}\\z"));
    if (!form.match(date).hasMatch())
        return date;
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return date;
    return locale.toString(day, QStringLiteral("ddd"));
}

WeatherPresentation::Range WeatherPresentation::range(double low, double high, double minimum, double maximum)
{
    if (!(maximum > minimum))
        return Range{0, 1};
    const double span = maximum - minimum;
    double lower = (low - minimum) / span;
    double upper = (high - minimum) / span;
    // A NaN becomes 1 at the first limit.
    lower = std::max(std::isnan(lower) ? 1.0 : std::min(lower, 1.0), 0.0);
    upper = std::isnan(upper) ? 1.0 : std::min(upper, 1.0);
    if (upper < lower)
        upper = lower;
    return Range{lower, upper};
}

std::optional<QString> WeatherPresentation::chance(const std::optional<double>& chance)
{
    if (!chance || !std::isfinite(*chance) || *chance < 30)
        return std::nullopt;
    const auto whole = truncatedInt64(std::round(std::min(*chance, 100.0)));
    return QString::number(whole.value_or(100)) + u'%';
}

} // namespace palvine
