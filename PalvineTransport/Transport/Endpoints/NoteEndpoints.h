#pragma once

#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Notebook/NativeNotebookNote.h"
#include "Platform/Async/CancellationToken.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// A companion's notebook notes under "api/native/v1/companions/{id}/life/notes". Changes post
// "palvine.reminder.changed" with the companion as "object". Got from `client.notes()`; it holds the
// client weakly, so a call ends as cancelled once the client is gone.
class NoteEndpoints {
public:
    explicit NoteEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<QList<NativeNotebookNote>> list(QString companionID, std::optional<QString> kind = {},
                                                std::optional<QString> status = {}, CancellationToken token = {}) const;
    QCoro::Task<NativeNotebookNote> create(QString companionID, QString text, QString locale, qint64 tzOffsetMinutes,
                                           CancellationToken token = {}) const;
    QCoro::Task<NativeNotebookNote> update(QString companionID, QString noteID, JSONValue changes,
                                           CancellationToken token = {}) const;
    QCoro::Task<void> remove(QString companionID, QString noteID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
