#include "PalvineModels/Memories/NativeMemoryDate.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QLocale>

namespace palvine {

namespace {

// The date-field templates the memory cards use.
enum class Template { yearMonth, hourMinute, yearMonthDay };

// The locale's pattern for a template: its own order and punctuation for the languages of the text
// table, a neutral form for the others.
QString pattern(Template fields, const QLocale& locale)
{
    switch (fields) {
    case Template::hourMinute:
        return QStringLiteral("HH:mm");
    case Template::yearMonth:
        switch (locale.language()) {
        case QLocale::Chinese:
        case QLocale::Japanese:
            return QStringLiteral("yyyy年M月");
        case QLocale::Korean:
            return QStringLiteral("yyyy년 M월");
        default:
            return QStringLiteral("MMMM yyyy");
        }
    case Template::yearMonthDay:
        switch (locale.language()) {
        case QLocale::Chinese:
        case QLocale::Japanese:
            return QStringLiteral("yyyy年M月d日");
        case QLocale::Korean:
            return QStringLiteral("yyyy년 M월 d일");
        case QLocale::English:
            return QStringLiteral("MMM d, yyyy");
        default:
            return QStringLiteral("d MMM yyyy");
        }
    }
    return {};
}

QString formatted(const QDateTime& date, Template fields, const QString& localeName,
                  const NativeMemoryDate::Calendar& calendar)
{
    const QLocale locale(localeName);
    return locale.toString(date.toTimeZone(calendar.timeZone), pattern(fields, locale), calendar.system);
}

QDate day(const QDateTime& date, const NativeMemoryDate::Calendar& calendar)
{
    return date.toTimeZone(calendar.timeZone).date();
}

} // namespace

QDateTime NativeMemoryDate::monthStart(const QDateTime& date, const Calendar& calendar)
{
    const QDate local = day(date, calendar);
    const QCalendar::YearMonthDay parts = calendar.system.partsFromDate(local);
    if (!parts.isValid())
        return date;
    const QDate first = calendar.system.dateFromParts(parts.year, parts.month, 1);
    if (!first.isValid())
        return date;
    // The start of the day, not midnight: a zone may skip midnight on the first of the month.
    const QDateTime start = first.startOfDay(calendar.timeZone);
    return start.isValid() ? start : date;
}

QString NativeMemoryDate::month(const QDateTime& date, const QString& locale, const Calendar& calendar)
{
    return formatted(date, Template::yearMonth, locale, calendar);
}

QString NativeMemoryDate::label(const QDateTime& date, const QDateTime& now, const QString& locale,
                                const Calendar& calendar)
{
    const QDate dateDay = day(date, calendar);
    if (dateDay == day(now, calendar)) {
        QString text = NativeCopy::text(QStringLiteral("r3.memoryTodayTime"), locale);
        return text.replace(QStringLiteral("{time}"), formatted(date, Template::hourMinute, locale, calendar));
    }
    const QDateTime dayBefore = now.toTimeZone(calendar.timeZone).addDays(-1);
    if (dayBefore.isValid() && dateDay == dayBefore.date())
        return NativeCopy::text(QStringLiteral("r3.memoryYesterday"), locale);
    return formatted(date, Template::yearMonthDay, locale, calendar);
}

} // namespace palvine
