#include "PalvineKit/Notifications/InboxRow.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace palvine {

namespace {

QString text(const JSONValue& row, const char* key)
{
    return row[key].string();
}

QString systemLocale()
{
    return QLocale::system().name();
}

QDate dayIn(const QDateTime& time, const QTimeZone& zone)
{
    return time.toTimeZone(zone).date();
}

} // namespace

bool InboxRow::isReady(const JSONValue& row)
{
    return text(row, "kind") == QStringLiteral("ready");
}

QString InboxRow::inboxKindLabel(const JSONValue& row)
{
    const auto line = text(row, "kind_line");
    if (!line.isEmpty())
        return line;
    return NativeCopy::text(isReady(row) ? QStringLiteral("mac.inbox.kind.ready")
                                         : QStringLiteral("mac.inbox.kind.said"),
                            NativeCopy::locale());
}

QString InboxRow::inboxTitle(const JSONValue& row, const std::optional<QString>& companionName)
{
    const auto label = inboxKindLabel(row);
    return companionName ? *companionName + QLatin1Char(' ') + label : label;
}

QString InboxRow::inboxText(const JSONValue& row)
{
    const auto body = text(row, "body");
    if (!body.isEmpty())
        return body;
    return NativeCopy::text(isReady(row) ? QStringLiteral("native.eventReady") : QStringLiteral("native.eventMessage"),
                            NativeCopy::locale());
}

QString InboxRow::inboxTime(const JSONValue& row, const QDateTime& now, const QTimeZone& zone)
{
    const auto raw = text(row, "occurred_at");
    const auto time = NativeDate::parse(raw);
    if (!time)
        return NativeDate::text(raw, systemLocale());
    const qint64 elapsed = std::max<qint64>(0, time->secsTo(now));
    const auto language = NativeCopy::locale();
    const QDate day = dayIn(*time, zone);
    const QDate today = dayIn(now, zone);
    if (day == today) {
        if (elapsed < 3600) {
            const qint64 minutes = std::max<qint64>(elapsed / 60, 1);
            return NativeCopy::format(QStringLiteral("mac.inbox.minutesAgo"),
                                      {{QStringLiteral("n"), QString::number(minutes)}}, language);
        }
        if (elapsed < 7200)
            return NativeCopy::format(QStringLiteral("mac.inbox.hoursAgo"),
                                      {{QStringLiteral("n"), QString::number(elapsed / 3600)}}, language);
        const QLocale locale(language);
        const QTime clock = time->toTimeZone(zone).time();
        if (language == QStringLiteral("zh"))
            return locale.toString(clock, QStringLiteral("ap h:mm"));
        return locale.toString(clock, QLocale::ShortFormat);
    }
    if (day == today.addDays(-1))
        return NativeCopy::text(QStringLiteral("mac.inspector.yesterday"), language);
    return NativeDate::text(raw, systemLocale());
}

bool InboxRow::inboxIsToday(const JSONValue& row, const QDateTime& now, const QTimeZone& zone)
{
    // An internet date-time without a fraction of a second, and nothing else.
    static const QRegularExpression form(
        QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})\\z"));
    const auto raw = text(row, "occurred_at");
    if (!form.match(raw).hasMatch())
        return false;
    const auto time = NativeDate::parse(raw);
    return time && dayIn(*time, zone) == dayIn(now, zone);
}

} // namespace palvine
