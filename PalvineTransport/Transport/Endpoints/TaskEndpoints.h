#pragma once

#include "PalvineModels/Events/NativeEvent.h"
#include "Platform/Async/CancellationToken.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// A companion's tasks under "api/companions/{id}/tasks": reminders it keeps for the user, and their
// delivery. Changes post "palvine.reminder.changed" with the companion as "object". Got from
// `client.tasks()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class TaskEndpoints {
public:
    explicit TaskEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<QList<NativeReminder>> list(QString companionID, CancellationToken token = {}) const;
    QCoro::Task<void> deliver(QString companionID, CancellationToken token = {}) const;
    QCoro::Task<NativeReminder> createReminder(QString companionID, QString id, QString text, QDateTime due,
                                               QString locale, CancellationToken token = {}) const;
    QCoro::Task<void> remove(QString companionID, QString taskID, CancellationToken token = {}) const;
    // A removal refused with 409 succeeds when the task already ended on the service.
    QCoro::Task<void> removeAcceptingEnded(QString companionID, QString taskID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
