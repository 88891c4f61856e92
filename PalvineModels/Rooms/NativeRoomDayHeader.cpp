#include "PalvineModels/Rooms/NativeRoomDayHeader.h"

#include <QLocale>
#include <QRegularExpression>

namespace palvine {

namespace {

// The locale's long date without its year: full month name, day and weekday in the locale's order
// and punctuation ("dddd, MMMM d" in English, "dddd d MMMM" in French, "M月d日dddd" in Japanese).
QString monthDayWeekdayFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression yearWithSuffix(QStringLiteral("y+\\s*[年년]\\s*"));
    static const QRegularExpression leadingYear(QStringLiteral("^\\s*y+[\\s,./-]*"));
    static const QRegularExpression trailingYear(QStringLiteral("[\\s,./-]*y+\\s*$"));
    static const QRegularExpression innerYear(QStringLiteral("[\\s,./-]*y+"));
    format.remove(yearWithSuffix);
    format.remove(leadingYear);
    format.remove(trailingYear);
    format.remove(innerYear);
    format = format.trimmed();
    if (!format.contains(QLatin1String("dddd")))
        format = QStringLiteral("dddd ") + format;
    if (!format.contains(u'M'))
        format += QStringLiteral(" MMMM");
    return format;
}

} // namespace

QString NativeRoomDayHeader::dateLine(const QDateTime& date, const QString& locale, const QTimeZone& timeZone)
{
    const QLocale qlocale(locale);
    const QDateTime local = date.toTimeZone(timeZone);
    if (locale == QLatin1String("zh"))
        return qlocale.toString(local, QStringLiteral("M 月 d 日 · dddd"));
    return qlocale.toString(local, monthDayWeekdayFormat(qlocale));
}

} // namespace palvine
