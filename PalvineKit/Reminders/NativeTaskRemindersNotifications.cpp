// The timed notifications of upcoming tasks, kept in line with the task list.
#include "PalvineKit/Reminders/NativeTaskReminders.h"

#include "PalvineModels/TaskReminders/NativeTaskNotificationSchedule.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Notifications/UserNotificationCenter.h"

namespace palvine {

namespace {

constexpr qint64 applicationBudget = 64;
constexpr qint64 taskBudget = 60;

NotificationCategory taskCategory()
{
    const auto language = NativeCopy::locale();
    return NotificationCategory{
        NativeTaskReminders::category,
        {NotificationAction{NativeTaskReminders::doneAction,
                            NativeCopy::text(QStringLiteral("notebook.notification.done"), language)},
         NotificationAction{NativeTaskReminders::snoozeAction,
                            NativeCopy::text(QStringLiteral("notebook.notification.snooze"), language)}}};
}

// Adds or replaces the task category and keeps every other.
QList<NotificationCategory> includingTaskCategory(QList<NotificationCategory> categories)
{
    categories.removeIf(
        [](const NotificationCategory& known) { return known.identifier == NativeTaskReminders::category; });
    categories.append(taskCategory());
    return categories;
}

NotificationRequest requestFor(const NativeTaskReminder& task, const QString& scope, const QDateTime& now)
{
    NotificationContent content;
    content.title = task.name;
    content.body = NativeCopy::format(task.memorial ? QStringLiteral("notebook.notification.memorial")
                                                    : QStringLiteral("notebook.notification.body"),
                                      {{QStringLiteral("text"), task.text}}, NativeCopy::locale());
    content.sound = true;
    content.categoryIdentifier = NativeTaskReminders::category;
    content.userInfo = {
        {QStringLiteral("pet_id"), task.petID}, {QStringLiteral("task_id"), task.id}, {QStringLiteral("scope"), scope}};
    const qint64 seconds = std::max<qint64>(1, now.secsTo(task.due));
    return NotificationRequest{NativeTaskReminders::requestPrefix + task.id, content, now.addSecs(seconds)};
}

bool scopeIs(const NotificationRequest& request, const QString& scope)
{
    const auto value = request.content.userInfo.value(QStringLiteral("scope"));
    return value.typeId() == QMetaType::QString && value.toString() == scope;
}

} // namespace

QCoro::Task<void> NativeTaskReminders::scheduleNotifications()
{
    const auto center = m_center;
    if (!center || m_scope.isEmpty())
        co_return;
    const QUuid generation = m_generation;
    const QUuid run = QUuid::createUuid();
    m_scheduleGeneration = run;

    auto status = center->authorizationStatus();
    const QDateTime current = now();
    bool upcoming = false;
    for (const auto& task : m_tasks)
        if (task.status == QLatin1String("scheduled") && task.due > current) {
            upcoming = true;
            break;
        }
    if (m_notificationsEnabled && upcoming && status == NotificationAuthorization::notDetermined) {
        std::exception_ptr failed;
        try {
            co_await center->requestAuthorization();
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed) {
            setFailure(failed);
            co_return;
        }
        status = center->authorizationStatus();
    }
    if (m_scheduleGeneration != run)
        co_return;
    const bool denied = status == NotificationAuthorization::denied;
    if (m_notificationDenied != denied) {
        m_notificationDenied = denied;
        emit changed();
    }
    center->setCategories(includingTaskCategory(center->categories()));
    const auto pending = center->pendingRequests();

    QList<NativeTaskReminder> chosen;
    if (m_notificationsEnabled && !m_notificationDenied) {
        qint64 others = 0;
        for (const auto& request : pending)
            if (!request.identifier.startsWith(requestPrefix))
                ++others;
        const qint64 limit = std::min(taskBudget, std::max<qint64>(0, applicationBudget - others));
        chosen = NativeTaskNotificationSchedule::pending(m_tasks, now(), limit);
    }
    QSet<QString> wanted;
    for (const auto& task : chosen)
        wanted.insert(requestPrefix + task.id);
    QStringList stale;
    for (const auto& request : pending)
        if (request.identifier.startsWith(requestPrefix) && !wanted.contains(request.identifier))
            stale.append(request.identifier);
    center->removePendingRequests(stale);

    const QString scope = m_scope;
    for (const auto& task : chosen) {
        if (m_scheduleGeneration != run)
            co_return;
        std::exception_ptr failed;
        try {
            co_await center->add(requestFor(task, scope, now()));
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed) {
            setFailure(failed);
            co_return;
        }
        if (m_generation != generation) {
            center->removePendingRequests({requestPrefix + task.id});
            co_return;
        }
    }
}

QCoro::Task<void> NativeTaskReminders::removeNotifications(QString scope)
{
    const auto center = m_center;
    if (!center)
        co_return;
    QStringList pending;
    for (const auto& request : center->pendingRequests())
        if (scopeIs(request, scope))
            pending.append(request.identifier);
    center->removePendingRequests(pending);
    QStringList delivered;
    for (const auto& request : center->deliveredNotifications())
        if (scopeIs(request, scope))
            delivered.append(request.identifier);
    center->removeDeliveredNotifications(delivered);
}

} // namespace palvine
