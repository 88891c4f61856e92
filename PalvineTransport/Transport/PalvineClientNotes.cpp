// Life notes and tasks of a companion; changes are announced with "palvine.reminder.changed".
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/NotificationCenter.h"

namespace palvine {

namespace {

constexpr qint64 conflictStatus = 409;

QString notesPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QStringLiteral("/life/notes");
}

QString tasksPath(const QString& companionID)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) + QStringLiteral("/tasks");
}

void announceReminderChange(const QString& companionID)
{
    NotificationCenter::shared().post(palvineReminderChanged, {{QStringLiteral("object"), companionID}});
}

} // namespace

QCoro::Task<QList<NativeNotebookNote>> PalvineClient::lifeNotes(QString companionID, std::optional<QString> kind,
                                                                std::optional<QString> status, CancellationToken token)
{
    struct Result {
        QList<NativeNotebookNote> notes;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("notes", &Result::notes));
            return fields;
        }
    };
    QMap<QString, QString> query;
    if (kind)
        query.insert(QStringLiteral("kind"), *kind);
    if (status)
        query.insert(QStringLiteral("status"), *status);
    Result result =
        co_await send<Result>(notesPath(companionID), QStringLiteral("GET"), {}, query, {}, std::move(token));
    co_return std::move(result.notes);
}

QCoro::Task<NativeNotebookNote> PalvineClient::createLifeNote(QString companionID, QString text, QString locale,
                                                              qint64 tzOffsetMinutes, CancellationToken token)
{
    struct Result {
        NativeNotebookNote note;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("note", &Result::note));
            return fields;
        }
    };
    const JSONValue body(JSONValue::Object{{QStringLiteral("text"), JSONValue(text)},
                                           {QStringLiteral("locale"), JSONValue(locale)},
                                           {QStringLiteral("tz_offset_minutes"), JSONValue(tzOffsetMinutes)}});
    Result result =
        co_await send<Result>(notesPath(companionID), QStringLiteral("POST"), body.data(), {}, {}, std::move(token));
    announceReminderChange(companionID);
    co_return std::move(result.note);
}

QCoro::Task<NativeNotebookNote> PalvineClient::updateLifeNote(QString companionID, QString noteID, JSONValue changes,
                                                              CancellationToken token)
{
    struct Result {
        NativeNotebookNote note;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("note", &Result::note));
            return fields;
        }
    };
    const QString path = notesPath(companionID) + u'/' + pathSegment(noteID);
    Result result = co_await send<Result>(path, QStringLiteral("PATCH"), changes.data(), {}, {}, std::move(token));
    announceReminderChange(companionID);
    co_return std::move(result.note);
}

QCoro::Task<void> PalvineClient::deleteLifeNote(QString companionID, QString noteID, CancellationToken token)
{
    // The life routine refuses identifiers outside its pattern before anything is sent.
    co_await lifeRequest(companionID, QStringLiteral("notes/") + noteID, QStringLiteral("DELETE"), {}, {},
                         std::move(token));
    announceReminderChange(companionID);
}

QCoro::Task<QList<NativeReminder>> PalvineClient::companionTasks(QString companionID, CancellationToken token)
{
    struct Result {
        QList<NativeReminder> tasks;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("tasks", &Result::tasks));
            return fields;
        }
    };
    Result result = co_await send<Result>(tasksPath(companionID), QStringLiteral("GET"), {}, {}, {}, std::move(token));
    co_return std::move(result.tasks);
}

QCoro::Task<void> PalvineClient::removeTask(QString companionID, QString taskID, CancellationToken token)
{
    bool conflict = false;
    try {
        co_await deleteTask(companionID, taskID, token); // announces the change itself
    } catch (const PalvineError& error) {
        if (error.kind() != PalvineError::Kind::server || error.status() != conflictStatus)
            throw;
        conflict = true;
    }
    if (!conflict)
        co_return;

    // A refused removal is fine when the task already ended on the service.
    const NativeEventDetail detail =
        co_await fetchEvent(companionID, QStringLiteral("task-") + taskID, true, std::move(token));
    if (detail.task &&
        (detail.task->status == QLatin1String("completed") || detail.task->status == QLatin1String("canceled")))
        co_return;
    throw PalvineError::server(conflictStatus, QString());
}

} // namespace palvine
