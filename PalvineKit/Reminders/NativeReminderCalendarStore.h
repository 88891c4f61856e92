#pragma once

#include "PalvineModels/TaskReminders/NativeTaskReminder.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace palvine {

enum class NativeReminderCalendarAccess { undetermined, allowed, denied };

// The device's reminders as the task reminders use them: one list named "Palvine" that tasks are
// written into, read back for completion, and removed from.
class NativeReminderCalendarStore {
public:
    static inline const QString listTitle = QStringLiteral("Palvine");

    virtual ~NativeReminderCalendarStore() = default;

    virtual NativeReminderCalendarAccess access() const = 0;
    // Asks the person; a refusal is the answer false, not an error.
    virtual QCoro::Task<bool> requestAccess() = 0;
    // Absent when no reminder of that identifier exists.
    virtual std::optional<bool> isCompleted(const QString& itemID) const = 0;
    // Updates the reminder `itemID` in place when it exists (keeping its completion), else writes a
    // new one; answers the identifier that now holds the task. Throws on failure.
    virtual QString save(const NativeTaskReminder& task, const std::optional<QString>& itemID) = 0;
    // An unknown identifier is no error.
    virtual void remove(const QString& itemID) = 0;
};

} // namespace palvine
