#pragma once

#include "PalvineModels/TaskReminders/NativeTaskReminder.h"

#include <QDateTime>
#include <QList>

namespace palvine {

// Picks the reminders that get a local notification.
class NativeTaskNotificationSchedule {
public:
    NativeTaskNotificationSchedule() = delete;

    // Scheduled reminders due after `now`, earliest first (ties by id), one per id, at most `limit`.
    static QList<NativeTaskReminder> pending(const QList<NativeTaskReminder>& reminders, const QDateTime& now,
                                             qint64 limit);
};

} // namespace palvine
