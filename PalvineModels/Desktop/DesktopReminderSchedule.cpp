#include "PalvineModels/Desktop/DesktopReminderSchedule.h"

#include "PalvineModels/Text/NativeDate.h"

#include <QDateTime>
#include <QSet>

namespace palvine {

namespace {

const QString taskPrefix = QStringLiteral("task-");
const QString noticePrefix = QStringLiteral("notice-reminder-");
const QString scheduled = QStringLiteral("schedule");

} // namespace

std::optional<DesktopDate> DesktopReminderSchedule::date(const QString& text)
{
    const std::optional<QDateTime> parsed = NativeDate::parse(text);
    if (!parsed)
        return std::nullopt;
    return desktopDate(*parsed);
}

void DesktopReminderSchedule::update(const QList<NativeEvent>& events, DesktopDate now, bool complete)
{
    QList<const NativeEvent*> tasks;
    QMap<QString, std::optional<DesktopDate>> dueOf;
    for (const NativeEvent& event : events) {
        if (event.id.startsWith(taskPrefix) && event.status == scheduled) {
            tasks.append(&event);
            dueOf.insert(event.id.mid(taskPrefix.size()), event.dueAt ? date(*event.dueAt) : std::nullopt);
        }
    }
    if (complete) {
        for (auto it = m_upcoming.begin(); it != m_upcoming.end();) {
            if (dueOf.contains(it.key()))
                ++it;
            else
                it = m_upcoming.erase(it);
        }
    }
    for (const NativeEvent& event : events) {
        if (event.id.startsWith(noticePrefix)) {
            const QString id = event.id.mid(noticePrefix.size());
            // The notice is for the time known when it arrived: this list's, else the one expected.
            std::optional<DesktopDate> firedFor = dueOf.value(id);
            if (!firedFor && m_upcoming.contains(id))
                firedFor = m_upcoming.value(id);
            if (!firedFor && m_fired.contains(id))
                firedFor = m_fired.value(id);
            m_upcoming.remove(id);
            m_retries.remove(id);
            m_fired.insert(id, firedFor);
        } else if (event.id.startsWith(taskPrefix) && event.status != scheduled) {
            m_upcoming.remove(event.id.mid(taskPrefix.size()));
        }
    }
    for (const NativeEvent* task : std::as_const(tasks)) {
        const QString id = task->id.mid(taskPrefix.size());
        const std::optional<DesktopDate> due = dueOf.value(id);
        if (!due)
            continue;
        if (m_fired.contains(id)) {
            std::optional<DesktopDate>& firedFor = m_fired[id];
            if (!firedFor)
                firedFor = due;
            if (*firedFor == *due)
                continue;
            // Moved after it fired: a new reminder for the new time.
            m_fired.remove(id);
            m_retries.remove(id);
        }
        if (*due <= now + window)
            m_upcoming.insert(id, *due);
    }
}

bool DesktopReminderSchedule::takeDue(DesktopDate now)
{
    bool any = false;
    for (auto it = m_upcoming.begin(); it != m_upcoming.end();) {
        if (it.value() > now) {
            ++it;
            continue;
        }
        any = true;
        m_fired.insert(it.key(), it.value());
        m_retries.insert(it.key(), Retry{now + retryFor, now + retryEvery});
        it = m_upcoming.erase(it);
    }
    return any;
}

bool DesktopReminderSchedule::takeRetry(DesktopDate now)
{
    bool any = false;
    for (auto it = m_retries.begin(); it != m_retries.end();) {
        Retry& retry = it.value();
        if (retry.next > now) {
            ++it;
            continue;
        }
        if (now <= retry.until)
            any = true;
        if (retry.next >= retry.until || now >= retry.until) {
            it = m_retries.erase(it);
        } else {
            retry.next = now + retryEvery;
            ++it;
        }
    }
    return any;
}

std::optional<DesktopDate> DesktopReminderSchedule::nextDate() const
{
    std::optional<DesktopDate> earliest;
    const auto consider = [&](DesktopDate date) {
        if (!earliest || date < *earliest)
            earliest = date;
    };
    for (const DesktopDate due : m_upcoming)
        consider(due);
    for (const Retry& retry : m_retries)
        consider(retry.next);
    return earliest;
}

} // namespace palvine
