#include "Platform/Notifications/NotificationScheduler.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace palvine {

NotificationScheduler::NotificationScheduler(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock::shared())
{
}

void NotificationScheduler::schedule(const QString& identifier, const QDateTime& fireDate)
{
    m_entries.insert(identifier, Entry{fireDate, m_nextOrder++});
    rearm();
}

void NotificationScheduler::cancel(const QStringList& identifiers)
{
    for (const auto& identifier : identifiers)
        m_entries.remove(identifier);
    rearm();
}

QStringList NotificationScheduler::pending() const
{
    return m_entries.keys();
}

std::optional<QDateTime> NotificationScheduler::fireDate(const QString& identifier) const
{
    const auto found = m_entries.constFind(identifier);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return found->fireDate;
}

void NotificationScheduler::rearm()
{
    if (m_entries.isEmpty()) {
        m_wait.cancel();
        return;
    }
    QDateTime earliest;
    for (const auto& entry : m_entries)
        if (!earliest.isValid() || entry.fireDate < earliest)
            earliest = entry.fireDate;
    const qint64 waitMs = std::max<qint64>(0, m_clock->wallNow().msecsTo(earliest));
    m_wait.start([clock = m_clock,
                  waitMs](CancellationToken token) { return clock->sleep(std::chrono::milliseconds(waitMs), token); },
                 [this] { fireDue(); });
}

void NotificationScheduler::fireDue()
{
    const auto now = m_clock->wallNow();
    std::vector<std::pair<QString, Entry>> fired;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->fireDate <= now)
            fired.emplace_back(it.key(), it.value());
    std::sort(fired.begin(), fired.end(), [](const auto& a, const auto& b) {
        return a.second.fireDate != b.second.fireDate ? a.second.fireDate < b.second.fireDate
                                                      : a.second.order < b.second.order;
    });
    for (const auto& [identifier, entry] : fired)
        m_entries.remove(identifier);
    rearm();
    for (const auto& [identifier, entry] : fired)
        emit due(identifier);
}

} // namespace palvine
