// Life notes of a companion; changes are announced with "palvine.reminder.changed".
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/NotificationCenter.h"

namespace palvine {

namespace {

QString notesPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QStringLiteral("/life/notes");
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

} // namespace palvine
