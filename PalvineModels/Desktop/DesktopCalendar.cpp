#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QDateTime>

#include <cmath>

namespace palvine {

namespace {

constexpr double secondsFrom1970To2001 = 978307200.0;
// QDateTime's range is far wider; this keeps the millisecond conversion defined.
constexpr double largestSeconds = 1.0e13;

std::optional<QDateTime> local(DesktopDate date, const QTimeZone& zone)
{
    if (!std::isfinite(date) || std::fabs(date) > largestSeconds)
        return std::nullopt;
    const auto msecs = static_cast<qint64>(std::floor((date + secondsFrom1970To2001) * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, zone);
}

} // namespace

DesktopDate desktopDate(const QDateTime& dateTime)
{
    return double(dateTime.toMSecsSinceEpoch()) / 1000.0 - secondsFrom1970To2001;
}

DesktopDate desktopNow()
{
    return desktopDate(QDateTime::currentDateTimeUtc());
}

DesktopCalendar DesktopCalendar::current()
{
    return DesktopCalendar{QTimeZone::systemTimeZone()};
}

DesktopDate DesktopCalendar::startOfDay(DesktopDate date) const
{
    const std::optional<QDateTime> dateTime = local(date, timeZone);
    if (!dateTime)
        return date;
    return desktopDate(dateTime->date().startOfDay(timeZone));
}

int DesktopCalendar::hour(DesktopDate date) const
{
    const std::optional<QDateTime> dateTime = local(date, timeZone);
    return dateTime ? dateTime->time().hour() : 0;
}

int DesktopCalendar::minute(DesktopDate date) const
{
    const std::optional<QDateTime> dateTime = local(date, timeZone);
    return dateTime ? dateTime->time().minute() : 0;
}

std::optional<DesktopDate> DesktopCalendar::addingDays(DesktopDate date, int days) const
{
    const std::optional<QDateTime> dateTime = local(date, timeZone);
    if (!dateTime)
        return std::nullopt;
    // The part below a millisecond that the conversion dropped is kept.
    return desktopDate(dateTime->addDays(days)) + (date - desktopDate(*dateTime));
}

DesktopCalendar::DayComponents DesktopCalendar::components(DesktopDate date) const
{
    const std::optional<QDateTime> dateTime = local(date, timeZone);
    if (!dateTime)
        return {};
    const QDate day = dateTime->date();
    const int year = day.year();
    // QDate has no year 0: 1 BC is -1, which the era reading writes as era 0, year 1.
    if (year < 0)
        return {0, -year, day.month(), day.day()};
    return {1, year, day.month(), day.day()};
}

} // namespace palvine
