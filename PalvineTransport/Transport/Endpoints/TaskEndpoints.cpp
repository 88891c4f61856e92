#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/NotificationCenter.h"

#include <functional>

namespace palvine {

TaskEndpoints PalvineClient::tasks()
{
    return TaskEndpoints(*this);
}

namespace {

constexpr qint64 conflictStatus = 409;

struct TaskResult {
    NativeReminder task;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("task", &TaskResult::task));
        return fields;
    }
};

struct TaskList {
    QList<NativeReminder> tasks;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("tasks", &TaskList::tasks));
        return fields;
    }
};

QString tasksPath(const QString& companionID)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) + QStringLiteral("/tasks");
}

void postReminderChanged(const QString& companionID)
{
    NotificationCenter::shared().post(palvineReminderChanged, {{QStringLiteral("object"), companionID}});
}

JSONValue reminderBody(const QString& id, const QString& text, const QDateTime& due, const QString& locale)
{
    QDateTime dueUTC = due.toUTC();
    dueUTC.setTime(QTime(dueUTC.time().hour(), dueUTC.time().minute(), dueUTC.time().second()));
    return JSONValue(JSONValue::Object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("tool"), JSONValue(QStringLiteral("reminder"))},
        {QStringLiteral("text"), JSONValue(text)},
        {QStringLiteral("due_at"), JSONValue(dueUTC.toString(Qt::ISODate))},
        {QStringLiteral("locale"), JSONValue(locale)},
    });
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall listCall(const QString& companionID)
{
    return ServiceCall{tasksPath(companionID), QStringLiteral("GET")};
}

ServiceCall deliverCall(const QString& companionID)
{
    return ServiceCall{tasksPath(companionID) + QStringLiteral("/deliver"), QStringLiteral("POST"),
                       QByteArrayLiteral("{}")};
}

ServiceCall createCall(const QString& companionID, const QByteArray& body)
{
    return ServiceCall{tasksPath(companionID), QStringLiteral("POST"), body};
}

ServiceCall removeCall(const QString& companionID, const QString& taskID)
{
    return ServiceCall{tasksPath(companionID) + u'/' + PalvineClient::pathSegment(taskID), QStringLiteral("DELETE")};
}

// The calls run as free coroutines over a weak client: the group object may be a temporary.
QCoro::Task<QList<NativeReminder>> listTasks(QPointer<PalvineClient> client, QString companionID,
                                             CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = listCall(companionID);
    TaskList result = co_await client->send<TaskList>(std::move(call), std::move(token));
    co_return std::move(result.tasks);
}

QCoro::Task<void> deliverTasks(QPointer<PalvineClient> client, QString companionID, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = deliverCall(companionID);
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

QCoro::Task<NativeReminder> createReminderTask(QPointer<PalvineClient> client, QString companionID, QByteArray body,
                                               CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = createCall(companionID, body);
    TaskResult result = co_await client->send<TaskResult>(std::move(call), std::move(token));
    postReminderChanged(companionID);
    co_return std::move(result.task);
}

QCoro::Task<void> removeTask(QPointer<PalvineClient> client, QString companionID, QString taskID,
                             CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = removeCall(companionID, taskID);
    co_await client->send<NoContent>(std::move(call), std::move(token));
    postReminderChanged(companionID);
}

QCoro::Task<void> removeTaskAcceptingEnded(QPointer<PalvineClient> client, QString companionID, QString taskID,
                                           CancellationToken token)
{
    bool conflict = false;
    try {
        co_await removeTask(client, companionID, taskID, token); // announces the change itself
    } catch (const PalvineError& error) {
        if (error.kind() != PalvineError::Kind::server || error.status() != conflictStatus)
            throw;
        conflict = true;
    }
    if (!conflict)
        co_return;

    // A refused removal is fine when the task already ended on the service.
    ensureAlive(client);
    const NativeEventDetail detail =
        co_await client->events().detail(companionID, QString::fromLatin1("task-") + taskID, true, std::move(token));
    if (detail.task &&
        (detail.task->status == QLatin1String("completed") || detail.task->status == QLatin1String("canceled")))
        co_return;
    throw PalvineError::server(conflictStatus, QString());
}

} // namespace

QCoro::Task<QList<NativeReminder>> TaskEndpoints::list(QString companionID, CancellationToken token) const
{
    return listTasks(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<void> TaskEndpoints::deliver(QString companionID, CancellationToken token) const
{
    return deliverTasks(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<NativeReminder> TaskEndpoints::createReminder(QString companionID, QString id, QString text, QDateTime due,
                                                          QString locale, CancellationToken token) const
{
    QByteArray body = reminderBody(id, text, due, locale).data();
    return createReminderTask(m_client, std::move(companionID), std::move(body), std::move(token));
}

QCoro::Task<void> TaskEndpoints::remove(QString companionID, QString taskID, CancellationToken token) const
{
    return removeTask(m_client, std::move(companionID), std::move(taskID), std::move(token));
}

QCoro::Task<void> TaskEndpoints::removeAcceptingEnded(QString companionID, QString taskID,
                                                      CancellationToken token) const
{
    return removeTaskAcceptingEnded(m_client, std::move(companionID), std::move(taskID), std::move(token));
}

} // namespace palvine
