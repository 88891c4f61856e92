#include "PalvineKit/Rooms/NativeMacRoom.h"

#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QLocale>

namespace palvine {

namespace {

QDate startOfWeek(const QDate& day, Qt::DayOfWeek firstDay)
{
    const int back = (day.dayOfWeek() - int(firstDay) + 7) % 7;
    return day.addDays(-back);
}

// Month-and-day patterns per text language; the order and punctuation follow each language.
QString monthDayPattern(const QString& language)
{
    if (language == QLatin1String("fr"))
        return QStringLiteral("d MMM");
    if (language == QLatin1String("ja") || language == QLatin1String("zh"))
        return QStringLiteral("M月d日");
    if (language == QLatin1String("ko"))
        return QStringLiteral("M월 d일");
    return QStringLiteral("MMM d");
}

} // namespace

NativeWeekCalendar NativeWeekCalendar::current()
{
    return {QLocale::system().firstDayOfWeek(), QTimeZone::systemTimeZone()};
}

bool NativeWeekCalendar::sameWeek(const QDateTime& a, const QDateTime& b) const
{
    return startOfWeek(a.toTimeZone(zone).date(), firstDay) == startOfWeek(b.toTimeZone(zone).date(), firstDay);
}

std::optional<QString> NativeMacRoom::movedInText(const NativeMacRoom& room, const QDateTime& now,
                                                  const NativeWeekCalendar& calendar)
{
    if (!room.ready)
        return std::nullopt;
    if (room.id == QLatin1String("cloud-day"))
        return macLocalized(QStringLiteral("mac.rooms.homeSince"));
    if (!room.movedInAt)
        return NativeCopy::text(QStringLiteral("places.lived"), NativeCopy::locale());
    const QDateTime lastWeek = now.addDays(-7);
    if (lastWeek.isValid() && calendar.sameWeek(*room.movedInAt, lastWeek))
        return macLocalized(QStringLiteral("mac.rooms.movedLastWeek"));
    const QString date = shortDate(*room.movedInAt, NativeCopy::locale(), calendar.zone);
    return macFormat(QStringLiteral("mac.rooms.movedOn"), {{QStringLiteral("date"), date}});
}

QString NativeMacRoom::shortDate(const QDateTime& date, const QString& locale, const QTimeZone& zone)
{
    const QString language = NativeCopy::language(locale);
    return QLocale(language).toString(date.toTimeZone(zone).date(), monthDayPattern(language));
}

} // namespace palvine
