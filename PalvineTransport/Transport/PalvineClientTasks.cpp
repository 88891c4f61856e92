// A companion's tasks: reminders it keeps for the user, and their delivery.
#include "PalvineModels/Events/NativeEvent.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/NotificationCenter.h"

namespace palvine {

namespace {

struct TaskResult {
    NativeReminder task;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("task", &TaskResult::task));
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

} // namespace

QCoro::Task<void> PalvineClient::deliverTasks(QString companionID, CancellationToken token)
{
    co_await send<NoContent>(tasksPath(companionID) + QStringLiteral("/deliver"), QStringLiteral("POST"),
                             QByteArrayLiteral("{}"), {}, {}, std::move(token));
}

QCoro::Task<NativeReminder> PalvineClient::createReminderTask(QString companionID, QString id, QString text,
                                                              QDateTime due, QString locale, CancellationToken token)
{
    const QString path = tasksPath(companionID);
    QDateTime dueUTC = due.toUTC();
    dueUTC.setTime(QTime(dueUTC.time().hour(), dueUTC.time().minute(), dueUTC.time().second()));
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("tool"), JSONValue(QStringLiteral("reminder"))},
        {QStringLiteral("text"), JSONValue(text)},
        {QStringLiteral("due_at"), JSONValue(dueUTC.toString(Qt::ISODate))},
        {QStringLiteral("locale"), JSONValue(locale)},
    });
    TaskResult result = co_await send<TaskResult>(path, QStringLiteral("POST"), body.data(), {}, {}, std::move(token));
    postReminderChanged(companionID);
    co_return std::move(result.task);
}

QCoro::Task<void> PalvineClient::deleteTask(QString companionID, QString taskID, CancellationToken token)
{
    const QString path = tasksPath(companionID) + u'/' + pathSegment(taskID);
    co_await send<NoContent>(path, QStringLiteral("DELETE"), {}, {}, {}, std::move(token));
    postReminderChanged(companionID);
}

} // namespace palvine
