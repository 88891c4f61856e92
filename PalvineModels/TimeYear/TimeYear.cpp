#include "PalvineModels/TimeYear/TimeYear.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

// Weekdays numbered 1 (Sunday) to 7 (Saturday).
int sundayFirst(int qtDayOfWeek)
{
    return qtDayOfWeek % 7 + 1;
}

} // namespace

TimeYear::Calendar TimeYear::Calendar::current()
{
    return Calendar{QTimeZone::systemTimeZone(), QLocale::system().firstDayOfWeek()};
}

TimeYear::TimeYear(const QDateTime& now, const Calendar& calendar)
{
    const QTimeZone zone = calendar.timeZone.isValid() ? calendar.timeZone : QTimeZone::systemTimeZone();
    const QDate date = now.toTimeZone(zone).date();
    const QDate firstDay(date.year(), 1, 1);
    // Days are counted on the calendar, never as 86,400 seconds, so daylight-saving days come out right.
    start = firstDay.startOfDay(zone);
    today = date.startOfDay(zone);
    nextMidnight = date.addDays(1).startOfDay(zone);
    days = firstDay.daysInYear();
    elapsed = int(firstDay.daysTo(date));
    leading = (sundayFirst(firstDay.dayOfWeek()) - sundayFirst(calendar.firstWeekday) + 7) % 7;
}

TimeYear::TimeYear(const std::function<QDateTime()>& clock, const Calendar& calendar) : TimeYear(clock(), calendar) {}

int TimeYear::columns() const
{
    return std::max((leading + days + 6) / 7, 53);
}

TimeYear::Position TimeYear::position(int day) const
{
    const qint64 index = qint64(day) + leading;
    return Position{int(index / 7), int(index % 7)};
}

TimeGridMetrics::TimeGridMetrics(double availableWidth, double availableHeight, int columns, int rows, double cell,
                                 double gap, double inset)
{
    const double naturalWidth = columns * (cell + gap) - gap + 2 * inset;
    const double naturalHeight = rows * (cell + gap) - gap + 2 * inset;
    double fit = std::min(availableHeight / naturalHeight, availableWidth / naturalWidth);
    // A degenerate grid (0/0) must not spread NaN into a view's layout.
    if (std::isnan(fit))
        fit = 0;
    scale = std::max(std::min(fit, 1.0), 0.0);
    this->cell = cell * scale;
    pitch = (cell + gap) * scale;
    width = naturalWidth * scale;
    height = naturalHeight * scale;
}

} // namespace palvine
