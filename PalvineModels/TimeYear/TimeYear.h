#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>

namespace palvine {

// The current Gregorian year as a grid of day cells: one column per week, one row per weekday,
// row 0 being the first weekday of the user's week.
struct TimeYear {
    // What is taken of the user's calendar: its time zone and first weekday. The year itself is
    // always Gregorian.
    struct Calendar {
        QTimeZone timeZone;
        Qt::DayOfWeek firstWeekday = Qt::Monday;

        // The system's time zone and the first weekday of the system locale.
        static Calendar current();
    };

    struct Position {
        int column = 0;
        int row = 0;
        bool operator==(const Position&) const = default;
    };

    QDateTime start;        // first instant of the year
    QDateTime today;        // first instant of the day
    QDateTime nextMidnight; // first instant of the next day, when the grid must be redrawn
    int days = 0;           // 365 or 366
    int elapsed = 0;        // days from the start of the year to today; today's index
    int leading = 0;        // empty cells before the first day in the first column, 0...6

    TimeYear(const QDateTime& now, const Calendar& calendar);
    TimeYear(const std::function<QDateTime()>& clock, const Calendar& calendar);

    // The days after today.
    int remaining() const { return days - elapsed - 1; }
    // Share of the year gone before today, 0...100.
    double percent() const { return days > 0 ? double(elapsed) / double(days) * 100.0 : 0.0; }
    // Week columns needed, never fewer than 53.
    int columns() const;
    Position position(int day) const;

    bool operator==(const TimeYear&) const = default;
};

// A grid of cells fitted into the space a view offers, never enlarged. All values in points.
struct TimeGridMetrics {
    double scale = 0;
    double cell = 0;
    double pitch = 0;
    double width = 0;
    double height = 0;

    TimeGridMetrics(double availableWidth, double availableHeight, int columns, int rows, double cell, double gap,
                    double inset);
};

} // namespace palvine
