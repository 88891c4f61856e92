#include "PalvineModels/Desktop/ProactiveAllowance.h"

#include "Platform/UserDefaults.h"

namespace palvine {

LocalProactiveAllowance::LocalProactiveAllowance(const QString& accountID, UserDefaults& defaults,
                                                 DesktopCalendar calendar)
    : m_defaults(defaults),
      m_key(QStringLiteral("desktop.allowance.v1.") + QString::fromLatin1(accountID.toUtf8().toBase64())),
      m_calendar(std::move(calendar))
{
}

QString LocalProactiveAllowance::dayText(DesktopDate date, const DesktopCalendar& calendar)
{
    const DesktopCalendar::DayComponents day = calendar.components(date);
    return QStringLiteral("%1-%2-%3-%4").arg(day.era).arg(day.year).arg(day.month).arg(day.day);
}

QString LocalProactiveAllowance::keyFor(ProactiveAllowanceKind kind) const
{
    return m_key + u'.' + coding::wireString(kind);
}

int LocalProactiveAllowance::remainingNow(ProactiveAllowanceKind kind, DesktopDate date) const
{
    return m_defaults.stringValue(keyFor(kind)) == dayText(date, m_calendar) ? 0 : 1;
}

bool LocalProactiveAllowance::claimNow(ProactiveAllowanceKind kind, DesktopDate date)
{
    const QString today = dayText(date, m_calendar);
    if (m_defaults.stringValue(keyFor(kind)) == today)
        return false;
    m_defaults.setString(keyFor(kind), today);
    return true;
}

QCoro::Task<int> LocalProactiveAllowance::remaining(ProactiveAllowanceKind kind, DesktopDate date)
{
    co_return remainingNow(kind, date);
}

QCoro::Task<bool> LocalProactiveAllowance::claim(ProactiveAllowanceKind kind, DesktopDate date)
{
    co_return claimNow(kind, date);
}

} // namespace palvine
