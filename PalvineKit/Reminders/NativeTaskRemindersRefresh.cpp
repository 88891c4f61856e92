// Refresh of one companion's tasks from the service, reconciliation with the device, sign-out.
#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/NoteEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Events/NativeEvent.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/UserDefaults.h"

namespace palvine {

namespace {

bool isNotFound(std::exception_ptr error)
{
    const auto failure = palvineError(error);
    return failure && failure->kind() == PalvineError::Kind::server && failure->status() == 404;
}

bool keptStatus(const QString& status)
{
    return status == QLatin1String("scheduled") || status == QLatin1String("running") ||
           status == QLatin1String("completed");
}

PalvineClient& live(const QPointer<PalvineClient>& client)
{
    if (!client)
        throw CancellationError(); // signed out while waiting
    return *client;
}

} // namespace

QCoro::Task<void> NativeTaskReminders::refresh(QString pet)
{
    if (!m_client || !m_companions.contains(pet))
        co_return;
    const NativeTaskCompanion companion = m_companions.value(pet);
    if (m_refreshing.contains(pet)) {
        m_refreshAgain.insert(pet);
        co_return;
    }
    m_refreshing.insert(pet);
    const QUuid generation = m_generation;
    const QPointer<PalvineClient> client = m_client;

    std::exception_ptr failed;
    QList<NativeTaskReminder> fromService;
    try {
        const QList<NativeReminder> listed = co_await live(client).tasks().list(pet);
        const NativeEventSummary events = co_await live(client).events().summary(pet, false);
        QMap<QString, NativeReminder> serviceTasks;
        for (const auto& task : listed)
            if (task.tool == QLatin1String("reminder"))
                serviceTasks.insert(task.id, task);

        QSet<QString> candidates;
        for (const auto& event : events.events)
            if (event.id.startsWith(QLatin1String("task-")))
                candidates.insert(event.id.mid(5));
        for (const auto& known : m_tasks)
            if (known.petID == pet)
                candidates.insert(known.id);
        if (m_pendingAction && m_pendingAction->pet == pet)
            candidates.insert(m_pendingAction->task);
        for (const auto& candidate : candidates) {
            if (serviceTasks.contains(candidate))
                continue;
            std::exception_ptr lookupFailed;
            try {
                const NativeEventDetail detail =
                    co_await live(client).events().detail(pet, QString::fromLatin1("task-") + candidate, true);
                if (detail.task)
                    serviceTasks.insert(candidate, *detail.task);
            } catch (...) {
                lookupFailed = std::current_exception();
            }
            if (lookupFailed && !isNotFound(lookupFailed))
                std::rethrow_exception(lookupFailed);
        }

        QList<NativeNotebookNote> notes;
        std::exception_ptr notesFailed;
        try {
            notes = co_await live(client).notes().list(pet);
        } catch (...) {
            notesFailed = std::current_exception();
        }
        if (notesFailed && !isNotFound(notesFailed))
            std::rethrow_exception(notesFailed);

        QMap<QString, NativeNotebookNote> notesByTask;
        for (const auto& note : notes)
            if (note.taskId && !notesByTask.contains(*note.taskId))
                notesByTask.insert(*note.taskId, note);

        QSet<QString> made;
        for (auto it = serviceTasks.cbegin(); it != serviceTasks.cend(); ++it) {
            const auto& task = it.value();
            const auto note = notesByTask.constFind(it.key());
            if (m_completedIDs.contains(it.key()) || !keptStatus(task.status))
                continue;
            if (note != notesByTask.cend() && note->status == QLatin1String("done"))
                continue;
            const auto due = NativeDate::parse(task.dueAt);
            if (!due)
                continue;
            NativeTaskReminder reminder;
            reminder.id = it.key();
            reminder.petID = pet;
            reminder.name = companion.name;
            reminder.text = task.text;
            reminder.due = *due;
            reminder.status = task.status;
            if (note != notesByTask.cend())
                reminder.noteID = note->id;
            reminder.memorial = companion.memorial;
            fromService.append(reminder);
            made.insert(reminder.id);
        }
        const QDateTime current = now();
        for (const auto& note : notes) {
            if (note.status != QLatin1String("open") || !note.taskId || made.contains(*note.taskId) || !note.dueAt)
                continue;
            const auto due = NativeDate::parse(*note.dueAt);
            if (!due)
                continue;
            NativeTaskReminder reminder;
            reminder.id = *note.taskId;
            reminder.petID = pet;
            reminder.name = companion.name;
            reminder.text = note.text;
            reminder.due = *due;
            reminder.status = *due > current ? QString::fromLatin1("scheduled") : QString::fromLatin1("completed");
            reminder.noteID = note.id;
            reminder.memorial = companion.memorial;
            fromService.append(reminder);
        }
    } catch (...) {
        failed = std::current_exception();
    }

    if (failed) {
        if (!isCancellation(failed) && m_generation == generation)
            setFailure(failed);
        finishRefresh(pet, generation);
        co_return;
    }
    if (m_generation != generation) {
        finishRefresh(pet, generation);
        co_return;
    }
    m_tasks.removeIf([&](const NativeTaskReminder& task) { return task.petID == pet; });
    m_tasks.append(fromService);
    m_loadedPets.insert(pet);
    persistTasks();
    m_failure.reset();
    emit changed();
    co_await reconcile();
    finishRefresh(pet, generation);
}

void NativeTaskReminders::finishRefresh(const QString& pet, const QUuid& generation)
{
    if (m_generation != generation)
        return;
    m_refreshing.remove(pet);
    if (m_refreshAgain.remove(pet))
        refresh(pet);
}

bool NativeTaskReminders::listComplete() const
{
    // Only a list read in full for every companion may take reminders off the device.
    if (m_companions.isEmpty())
        return false;
    for (auto it = m_companions.cbegin(); it != m_companions.cend(); ++it)
        if (!m_loadedPets.contains(it.key()))
            return false;
    return true;
}

QCoro::Task<void> NativeTaskReminders::reconcile()
{
    if (m_reconciling) {
        m_reconcileAgain = true;
        co_return;
    }
    const QUuid generation = m_generation;
    m_reconciling = true;
    if (m_syncEnabled && m_bridge) {
        const auto bridge = m_bridge;
        NativeReminderCalendarSync::Completed completed = [self = QPointer(this), generation](NativeTaskReminder task) {
            if (!self || self->m_generation != generation)
                throw CancellationError();
            return self->complete(std::move(task));
        };
        std::exception_ptr failed;
        try {
            co_await bridge->sync(m_tasks, completed, listComplete());
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed && !isCancellation(failed) && m_generation == generation)
            setFailure(failed);
    }
    if (m_generation == generation) {
        QSet<QString> synced;
        if (m_syncEnabled && m_access == NativeReminderCalendarAccess::allowed && m_bridge)
            for (auto it = m_bridge->mapping().cbegin(); it != m_bridge->mapping().cend(); ++it)
                synced.insert(it.key());
        m_syncedTaskIDs = synced;
        emit changed();
        co_await scheduleNotifications();
    }
    if (m_generation == generation) {
        m_reconciling = false;
        if (m_reconcileAgain) {
            m_reconcileAgain = false;
            reconcile();
        }
    }
}

void NativeTaskReminders::persistTasks()
{
    if (m_scope.isEmpty())
        return;
    m_defaults.setBytes(key(QStringLiteral(".tasks")), coding::encodeToBytes(m_tasks));
}

void NativeTaskReminders::reset()
{
    const QString oldScope = m_scope;
    m_generation = QUuid::createUuid();
    m_scheduleGeneration = QUuid::createUuid();
    m_tasks.clear();
    m_companions.clear();
    m_client = nullptr;
    m_scope.clear();
    m_bridge.reset();
    openRoom = nullptr;
    m_pendingRoom.reset();
    m_pendingAction.reset();
    m_completedIDs.clear();
    m_syncedTaskIDs.clear();
    m_loadedPets.clear();
    emit changed();
    removeNotifications(oldScope);
}

} // namespace palvine
