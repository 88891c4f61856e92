#include "PalvineTransport/Transport/Endpoints/NoteEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/NotificationCenter.h"

#include <functional>

namespace palvine {

NoteEndpoints PalvineClient::notes()
{
    return NoteEndpoints(*this);
}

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

struct NotesReply {
    QList<NativeNotebookNote> notes;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("notes", &NotesReply::notes));
        return fields;
    }
};

struct NoteReply {
    NativeNotebookNote note;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("note", &NoteReply::note));
        return fields;
    }
};

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall listCall(const QString& companionID, const std::optional<QString>& kind,
                     const std::optional<QString>& status)
{
    QMap<QString, QString> query;
    if (kind)
        query.insert(QStringLiteral("kind"), *kind);
    if (status)
        query.insert(QStringLiteral("status"), *status);
    return ServiceCall{notesPath(companionID), QStringLiteral("GET"), std::nullopt, query};
}

ServiceCall createCall(const QString& companionID, const QString& text, const QString& locale, qint64 tzOffsetMinutes)
{
    const JSONValue body(JSONValue::Object{{QStringLiteral("text"), JSONValue(text)},
                                           {QStringLiteral("locale"), JSONValue(locale)},
                                           {QStringLiteral("tz_offset_minutes"), JSONValue(tzOffsetMinutes)}});
    return ServiceCall{notesPath(companionID), QStringLiteral("POST"), body.data()};
}

ServiceCall updateCall(const QString& companionID, const QString& noteID, const JSONValue& changes)
{
    return ServiceCall{notesPath(companionID) + u'/' + PalvineClient::pathSegment(noteID), QStringLiteral("PATCH"),
                       changes.data()};
}

QCoro::Task<QList<NativeNotebookNote>> fetchNotes(QPointer<PalvineClient> client, QString companionID,
                                                  std::optional<QString> kind, std::optional<QString> status,
                                                  CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = listCall(companionID, kind, status);
    NotesReply reply = co_await client->send<NotesReply>(std::move(call), std::move(token));
    co_return std::move(reply.notes);
}

// Creates or changes a note and announces the change.
QCoro::Task<NativeNotebookNote> writeNote(QPointer<PalvineClient> client, QString companionID,
                                          std::function<ServiceCall()> makeCall, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = makeCall();
    NoteReply reply = co_await client->send<NoteReply>(std::move(call), std::move(token));
    announceReminderChange(companionID);
    co_return std::move(reply.note);
}

QCoro::Task<void> removeNote(QPointer<PalvineClient> client, QString companionID, QString noteID,
                             CancellationToken token)
{
    ensureAlive(client);
    // The life routine refuses identifiers outside its pattern before anything is sent.
    const QString path = QString::fromLatin1("notes/") + noteID;
    const QString method = QString::fromLatin1("DELETE");
    const std::optional<JSONValue> noBody;
    const QMap<QString, QString> noQuery;
    co_await client->life().request(companionID, path, method, noBody, noQuery, std::move(token));
    announceReminderChange(companionID);
}

} // namespace

QCoro::Task<QList<NativeNotebookNote>> NoteEndpoints::list(QString companionID, std::optional<QString> kind,
                                                           std::optional<QString> status, CancellationToken token) const
{
    return fetchNotes(m_client, std::move(companionID), std::move(kind), std::move(status), std::move(token));
}

QCoro::Task<NativeNotebookNote> NoteEndpoints::create(QString companionID, QString text, QString locale,
                                                      qint64 tzOffsetMinutes, CancellationToken token) const
{
    std::function<ServiceCall()> makeCall = [companionID, text, locale, tzOffsetMinutes] {
        return createCall(companionID, text, locale, tzOffsetMinutes);
    };
    return writeNote(m_client, std::move(companionID), std::move(makeCall), std::move(token));
}

QCoro::Task<NativeNotebookNote> NoteEndpoints::update(QString companionID, QString noteID, JSONValue changes,
                                                      CancellationToken token) const
{
    std::function<ServiceCall()> makeCall = [companionID, noteID, changes] {
        return updateCall(companionID, noteID, changes);
    };
    return writeNote(m_client, std::move(companionID), std::move(makeCall), std::move(token));
}

QCoro::Task<void> NoteEndpoints::remove(QString companionID, QString noteID, CancellationToken token) const
{
    return removeNote(m_client, std::move(companionID), std::move(noteID), std::move(token));
}

} // namespace palvine
