#include "PalvineModels/Text/NativeDate.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace palvine {

std::optional<QDateTime> NativeDate::parse(const QString& text)
{
    // Qt's own ISO parser takes forms the service never sends (no zone, lower-case letters, spaces).
    static const QRegularExpression form(
        QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]+))?(?:(Z)|([+-"
                       "])([0-9]{2}):([0-9]{2}))\\z"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4), minute = number(5), second = number(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int milliseconds = 0;
    if (match.hasCaptured(7)) {
        const QString fraction = (match.captured(7) + QStringLiteral("00")).left(3);
        milliseconds = fraction.toInt();
    }
    int offsetSeconds = 0;
    if (!match.hasCaptured(8)) {
        const int offsetHours = number(10), offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime moment(date, QTime(hour, minute, second, milliseconds), Qt::OffsetFromUTC, offsetSeconds);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toUTC();
}

QString NativeDate::text(const QString& date, const QString& locale)
{
    const bool dateOnly = date.size() == 10;
    const std::optional<QDateTime> moment = parse(dateOnly ? date + QStringLiteral("T12:00:00Z") : date);
    if (!moment)
        return date;
    return mediumDate(dateOnly ? moment->toUTC().date() : moment->toLocalTime().date(), locale);
}

QString NativeDate::mediumDate(QDate date, const QString& locale)
{
    // Qt has no medium style: the common medium patterns of the supported languages.
    static const QHash<QString, QString> patterns{
        {QStringLiteral("en"), QStringLiteral("MMM d, yyyy")}, {QStringLiteral("zh"), QStringLiteral("yyyy年M月d日")},
        {QStringLiteral("ja"), QStringLiteral("yyyy/MM/dd")},  {QStringLiteral("ko"), QStringLiteral("yyyy. M. d.")},
        {QStringLiteral("fr"), QStringLiteral("d MMM yyyy")},
    };
    const QLocale qtLocale(locale);
    const auto pattern = patterns.constFind(NativeCopy::language(locale));
    if (pattern == patterns.constEnd())
        return qtLocale.toString(date, QLocale::ShortFormat);
    return qtLocale.toString(date, *pattern);
}

} // namespace palvine
