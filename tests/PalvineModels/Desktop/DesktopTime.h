#pragma once

#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QDateTime>

namespace palvine::test {

// A wall-clock time in UTC as a desktop date.
inline DesktopDate utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    const QDateTime time(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    return double(time.toSecsSinceEpoch()) - 978307200.0;
}

inline const DesktopCalendar utcCalendar{QTimeZone::utc()};

} // namespace palvine::test
