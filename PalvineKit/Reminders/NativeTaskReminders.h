#pragma once

#include "PalvineKit/Reminders/NativeReminderCalendarSync.h"
#include "PalvineModels/Notebook/NativeNotebookNote.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "Platform/Async/Clock.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;
class UserDefaults;
class UserNotificationCenter;

// One companion as the task reminders know it.
struct NativeTaskCompanion {
    QString id;
    QString name;
    bool memorial = false;
};

// The companions' task reminders: the tasks of the signed-in account's companions, mirrored into the
// device's reminders when the person allows it, announced by timed notifications whose done and
// snooze actions are answered here. One shared instance; all of it runs on the main thread.
class NativeTaskReminders : public QObject {
    Q_OBJECT
public:
    static inline const QString doneAction = QStringLiteral("palvine.task.done");
    static inline const QString snoozeAction = QStringLiteral("palvine.task.snooze");
    static inline const QString category = QStringLiteral("palvine.task");
    static inline const QString requestPrefix = QStringLiteral("palvine.task.");
    static constexpr qint64 snoozeSeconds = 600;

    struct PendingAction {
        QString pet;
        QString task;
        QString action;
        QString scope;
    };

    // The shared instance: standard user defaults, the reminder folder and the process's notification centre.
    static NativeTaskReminders& shared();
    // `center` may be null: then nothing is scheduled and no response reaches this model.
    NativeTaskReminders(UserDefaults& defaults, std::shared_ptr<NativeReminderCalendarStore> calendar,
                        std::shared_ptr<UserNotificationCenter> center, std::shared_ptr<Clock> clock = {},
                        QObject* parent = nullptr);
    ~NativeTaskReminders() override;

    bool syncEnabled() const { return m_syncEnabled; }
    bool notificationsEnabled() const { return m_notificationsEnabled; }
    NativeReminderCalendarAccess access() const { return m_access; }
    bool notificationDenied() const { return m_notificationDenied; }
    const std::optional<QString>& failure() const { return m_failure; }
    bool busy() const { return m_busy; }
    const QList<NativeTaskReminder>& tasks() const { return m_tasks; }
    const QSet<QString>& syncedTaskIDs() const { return m_syncedTaskIDs; }
    const QString& scope() const { return m_scope; }
    const std::optional<PendingAction>& pendingAction() const { return m_pendingAction; }
    const std::optional<QString>& pendingRoom() const { return m_pendingRoom; }
    const QSet<QString>& completedIDs() const { return m_completedIDs; }
    // True while any refresh, reconciliation or completion runs.
    bool working() const { return !m_refreshing.isEmpty() || m_reconciling || !m_completing.isEmpty(); }

    // Set by the application model: opens the room of a companion.
    std::function<void(QString pet)> openRoom;

    // Makes this model the receiver of task notification responses.
    void installNotificationDelegate();
    QCoro::Task<void> activate(PalvineClient* client, QString userID, QString service,
                               QList<NativeTaskCompanion> companions);
    QCoro::Task<void> handle(QString pet, QString task, QString action, QString scope);
    QCoro::Task<void> refresh(QString pet);
    QCoro::Task<void> reconcile();
    QCoro::Task<void> complete(NativeTaskReminder task);
    void persistTasks();
    void reset();

    QCoro::Task<void> setSyncEnabled(bool wanted);
    QCoro::Task<void> setNotificationsEnabled(bool wanted);
    bool isSynced(const NativeNotebookNote& note) const;

    QCoro::Task<void> scheduleNotifications();
    QCoro::Task<void> removeNotifications(QString scope);

    QString key(const QString& suffix) const;

signals:
    void changed();

private:
    void finishRefresh(const QString& pet, const QUuid& generation);
    std::optional<NativeTaskReminder> findTask(const QString& task, const QString& pet) const;
    void openRoomOrRemember(const QString& pet);
    void setFailure(std::optional<QString> failure);
    void setFailure(std::exception_ptr error);
    bool listComplete() const;
    QDateTime now() const;
    void persistDone();

    UserDefaults& m_defaults;
    std::shared_ptr<NativeReminderCalendarStore> m_calendar;
    std::shared_ptr<UserNotificationCenter> m_center;
    std::shared_ptr<Clock> m_clock;

    bool m_syncEnabled = false;
    bool m_notificationsEnabled = true;
    NativeReminderCalendarAccess m_access = NativeReminderCalendarAccess::undetermined;
    bool m_notificationDenied = false;
    std::optional<QString> m_failure;
    bool m_busy = false;
    QList<NativeTaskReminder> m_tasks;
    QSet<QString> m_syncedTaskIDs;
    std::optional<QString> m_pendingRoom;
    std::optional<PendingAction> m_pendingAction;
    QSet<QString> m_completedIDs;
    std::shared_ptr<NativeReminderCalendarSync> m_bridge;
    QPointer<PalvineClient> m_client;
    QString m_scope;
    QUuid m_generation = QUuid::createUuid();
    QMap<QString, NativeTaskCompanion> m_companions;
    QSet<QString> m_completing;
    QSet<QString> m_refreshing;
    QSet<QString> m_refreshAgain;
    // Companions whose tasks were read in full from the service for this account.
    QSet<QString> m_loadedPets;
    QUuid m_scheduleGeneration = QUuid::createUuid();
    bool m_reconciling = false;
    bool m_reconcileAgain = false;
};

} // namespace palvine
