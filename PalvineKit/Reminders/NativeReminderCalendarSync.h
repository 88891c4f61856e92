#pragma once

#include "PalvineKit/Reminders/NativeReminderCalendarStore.h"

#include <QList>
#include <QMap>

#include <functional>
#include <memory>

namespace palvine {

// Mirrors the task list into the device's reminders: remembers which reminder holds which task and
// what was last written there, writes only changed or vanished reminders, removes those of tasks that
// are gone, and hands back tasks whose reminder the person ticked off.
//
// What was written is kept with the mapping, so a restart does not write every reminder again over
// the person's own edits; and reminders of missing tasks are removed only when the caller says the
// list is complete, so a failed or partial load never deletes them.
class NativeReminderCalendarSync : public std::enable_shared_from_this<NativeReminderCalendarSync> {
public:
    using Mapping = QMap<QString, QString>;
    using Written = QMap<QString, NativeTaskReminder>;
    using Persist = std::function<void(const Mapping& mapping, const Written& written)>;
    using Completed = std::function<QCoro::Task<void>(NativeTaskReminder)>;

    NativeReminderCalendarSync(std::shared_ptr<NativeReminderCalendarStore> store, Mapping mapping, Written written,
                               Persist persist);

    const Mapping& mapping() const { return m_mapping; }
    const Written& written() const { return m_written; }

    // Throws the first failure of the store or of `completed`; what was done before stays done and
    // persisted. Nothing happens unless access is allowed.
    QCoro::Task<void> sync(QList<NativeTaskReminder> tasks, Completed completed, bool listComplete);

private:
    void persist();

    std::shared_ptr<NativeReminderCalendarStore> m_store;
    Mapping m_mapping;
    Written m_written;
    Persist m_persist;
};

} // namespace palvine
