#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace palvine {

// Labels and months for the dates of memories, in a given calendar and time zone.
class NativeMemoryDate {
public:
    NativeMemoryDate() = delete;

    // A calendar system together with the time zone its days are counted in.
    struct Calendar {
        QCalendar system;
        QTimeZone timeZone = QTimeZone::systemTimeZone();
    };

    // The first instant of the calendar month holding `date`; `date` itself when there is none.
    static QDateTime monthStart(const QDateTime& date, const Calendar& calendar);
    // Year and full month name, as the locale writes them.
    static QString month(const QDateTime& date, const QString& locale, const Calendar& calendar);
    // A time for today, a word for yesterday, else year, abbreviated month and day.
    static QString label(const QDateTime& date, const QDateTime& now, const QString& locale, const Calendar& calendar);
};

} // namespace palvine
