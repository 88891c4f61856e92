#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace palvine {

// A point in time of the desktop records: seconds since 2001-01-01 00:00:00 UTC, as they are stored.
using DesktopDate = double;

DesktopDate desktopDate(const QDateTime& dateTime);
// The system clock's time.
DesktopDate desktopNow();

// The Gregorian calendar in one time zone: the day boundaries and clock readings of the desktop
// records. Callers hand it in, so that no rule reads the system's zone on its own.
struct DesktopCalendar {
    QTimeZone timeZone = QTimeZone::utc();

    // The system's time zone.
    static DesktopCalendar current();

    // The first instant of the day holding `date`; `date` itself when it is not finite.
    DesktopDate startOfDay(DesktopDate date) const;
    // 0...23 and 0...59; 0 for a date that is not finite.
    int hour(DesktopDate date) const;
    int minute(DesktopDate date) const;
    // `date` moved by whole calendar days (wall-clock time kept); absent when it is not finite.
    std::optional<DesktopDate> addingDays(DesktopDate date, int days) const;

    struct DayComponents {
        int era = 0;
        int year = 0;
        int month = 0;
        int day = 0;
    };
    // Era (1 for the common era, 0 before it), year within the era, month and day; all 0 when not finite.
    DayComponents components(DesktopDate date) const;
};

} // namespace palvine
