#include "PalvineModels/TaskReminders/NativeTaskNotificationSchedule.h"

#include <QSet>
#include <algorithm>

namespace palvine {

QList<NativeTaskReminder> NativeTaskNotificationSchedule::pending(const QList<NativeTaskReminder>& reminders,
                                                                  const QDateTime& now, qint64 limit)
{
    QList<NativeTaskReminder> kept;
    for (const NativeTaskReminder& reminder : reminders) {
        if (reminder.status == QLatin1String("scheduled") && reminder.due.isValid() && reminder.due > now)
            kept.append(reminder);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const NativeTaskReminder& a, const NativeTaskReminder& b) {
        if (a.due != b.due)
            return a.due < b.due;
        return a.id < b.id;
    });
    QList<NativeTaskReminder> result;
    QSet<QString> seen;
    const qint64 count = std::max<qint64>(limit, 0);
    for (const NativeTaskReminder& reminder : kept) {
        if (qint64(result.size()) >= count)
            break;
        if (seen.contains(reminder.id))
            continue;
        seen.insert(reminder.id);
        result.append(reminder);
    }
    return result;
}

} // namespace palvine
