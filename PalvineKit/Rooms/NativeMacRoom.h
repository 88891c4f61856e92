#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace palvine {

// The week rules of the user's calendar: its first weekday and time zone.
struct NativeWeekCalendar {
    Qt::DayOfWeek firstDay = Qt::Monday;
    QTimeZone zone = QTimeZone::systemTimeZone();

    // The user's own: the system locale's first weekday and the system zone.
    static NativeWeekCalendar current();
    // True when both moments fall in the same week of this calendar.
    bool sameWeek(const QDateTime& a, const QDateTime& b) const;
};

// One room the companion lives in, as the rooms page shows it.
struct NativeMacRoom {
    QString id;
    QString title;
    std::optional<QString> image;
    bool ready = false;
    bool current = false;
    std::optional<QDateTime> movedInAt;

    // The line under a ready room's title: home room, lived, last week or the date of the move.
    static std::optional<QString> movedInText(const NativeMacRoom& room, const QDateTime& now,
                                              const NativeWeekCalendar& calendar);
    // The abbreviated month and the day in the texts' language ("Mar 5" in English).
    static QString shortDate(const QDateTime& date, const QString& locale, const QTimeZone& zone);
};

} // namespace palvine
