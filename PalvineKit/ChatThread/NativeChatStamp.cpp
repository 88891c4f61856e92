#include "PalvineKit/ChatThread/NativeChatStamp.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QLocale>

namespace palvine {

namespace {

std::optional<QDateTime> timeOf(const ChatMessage& message)
{
    if (!message.createdAt)
        return std::nullopt;
    return NativeDate::parse(*message.createdAt);
}

} // namespace

std::optional<QString> NativeChatStamp::label(const ChatMessage& message, const std::optional<ChatMessage>& previous,
                                              const QDateTime& now, const QString& locale,
                                              const std::optional<QTimeZone>& zone)
{
    const std::optional<QDateTime> time = timeOf(message);
    if (!time)
        return std::nullopt;
    if (previous) {
        if (const std::optional<QDateTime> before = timeOf(*previous)) {
            const double gap = static_cast<double>(before->msecsTo(*time)) / 1000.0;
            if (gap < gapSeconds)
                return std::nullopt;
        }
    }
    const QTimeZone here = zone.value_or(QTimeZone::systemTimeZone());
    const QDateTime local = time->toTimeZone(here);
    const QDate today = now.toTimeZone(here).date();
    const QLocale language(locale);
    const QString clock = language.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today)
        return NativeCopy::text(QStringLiteral("mac.inspector.today"), locale) + QLatin1Char(' ') + clock;
    if (local.date() == today.addDays(-1))
        return NativeCopy::text(QStringLiteral("mac.inspector.yesterday"), locale) + QLatin1Char(' ') + clock;
    return NativeDate::mediumDate(local.date(), locale) + QStringLiteral(", ") + clock;
}

} // namespace palvine
