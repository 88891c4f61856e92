#include "PalvineKit/Reminders/NativeReminderCalendarSync.h"

#include <QSet>

namespace palvine {

NativeReminderCalendarSync::NativeReminderCalendarSync(std::shared_ptr<NativeReminderCalendarStore> store,
                                                       Mapping mapping, Written written, Persist persist)
    : m_store(std::move(store)), m_mapping(std::move(mapping)), m_persist(std::move(persist))
{
    // Only records of mapped tasks mean anything.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (m_mapping.contains(it.key()))
            m_written.insert(it.key(), it.value());
}

void NativeReminderCalendarSync::persist()
{
    if (m_persist)
        m_persist(m_mapping, m_written);
}

QCoro::Task<void> NativeReminderCalendarSync::sync(QList<NativeTaskReminder> tasks, Completed completed,
                                                   bool listComplete)
{
    const auto self = shared_from_this(); // the owner may drop this sync while `completed` runs
    if (m_store->access() != NativeReminderCalendarAccess::allowed)
        co_return;

    QSet<QString> listed;
    for (const auto& task : tasks)
        listed.insert(task.id);

    if (listComplete) {
        const Mapping snapshot = m_mapping;
        for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
            if (listed.contains(it.key()))
                continue;
            m_store->remove(it.value());
            m_mapping.remove(it.key());
            m_written.remove(it.key());
            persist();
        }
    }

    for (const auto& task : tasks) {
        const auto known = m_mapping.constFind(task.id);
        const std::optional<QString> itemID =
            known == m_mapping.constEnd() ? std::nullopt : std::optional<QString>(known.value());
        const std::optional<bool> done = itemID ? m_store->isCompleted(*itemID) : std::nullopt;
        if (done == true) {
            const Completed handler = completed;
            co_await handler(task);
            m_mapping.remove(task.id);
            m_written.remove(task.id);
            persist();
            continue;
        }
        const auto last = m_written.constFind(task.id);
        if (last != m_written.constEnd() && last.value() == task && itemID && done.has_value())
            continue;
        const QString saved = m_store->save(task, itemID);
        m_mapping.insert(task.id, saved);
        m_written.insert(task.id, task);
        persist();
    }
}

} // namespace palvine
