#include "PalvineKit/Reminders/NativeTaskReminders.h"

#include "PalvineKit/Notifications/NativeNotificationDelegate.h"
#include "PalvineKit/Reminders/NativeICalendarReminderStore.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/NoteEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/UserDefaults.h"

namespace palvine {

namespace {

const QString keyPrefix = QStringLiteral("palvine.taskReminders.");

QMap<QString, QString> storedMapping(const std::optional<QVariant>& value)
{
    QMap<QString, QString> mapping;
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return mapping;
    const auto map = value->toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {}; // anything but texts counts as missing
        mapping.insert(it.key(), it.value().toString());
    }
    return mapping;
}

QVariantMap variantOf(const QMap<QString, QString>& mapping)
{
    QVariantMap map;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QCoro::Task<void> nothing()
{
    co_return;
}

template <typename T> T decodedOr(const std::optional<QByteArray>& bytes, T fallback)
{
    if (!bytes)
        return fallback;
    try {
        return coding::decode<T>(*bytes);
    } catch (...) {
        return fallback;
    }
}

} // namespace

NativeTaskReminders& NativeTaskReminders::shared()
{
    static auto* instance = [] {
        auto& defaults = UserDefaults::standard();
        return new NativeTaskReminders(defaults, std::make_shared<NativeICalendarReminderStore>(defaults),
                                       UserNotificationCenter::shared());
    }();
    return *instance;
}

NativeTaskReminders::NativeTaskReminders(UserDefaults& defaults, std::shared_ptr<NativeReminderCalendarStore> calendar,
                                         std::shared_ptr<UserNotificationCenter> center, std::shared_ptr<Clock> clock,
                                         QObject* parent)
    : QObject(parent), m_defaults(defaults), m_calendar(std::move(calendar)), m_center(std::move(center)),
      m_clock(clock ? std::move(clock) : Clock::shared())
{
    NotificationCenter::shared().observe(palvineReminderChanged, this, [this](const QVariantMap& payload) {
        const auto object = payload.value(QStringLiteral("object"));
        if (object.typeId() == QMetaType::QString)
            refresh(object.toString());
    });
}

NativeTaskReminders::~NativeTaskReminders()
{
    if (NativeNotificationDelegate::routes().taskOwner == this)
        NativeNotificationDelegate::routes().task = nullptr;
}

QString NativeTaskReminders::key(const QString& suffix) const
{
    return keyPrefix + m_scope + suffix;
}

QDateTime NativeTaskReminders::now() const
{
    return m_clock->wallNow();
}

void NativeTaskReminders::setFailure(std::optional<QString> failure)
{
    if (m_failure == failure)
        return;
    m_failure = std::move(failure);
    emit changed();
}

void NativeTaskReminders::setFailure(std::exception_ptr error)
{
    if (!isCancellation(error)) // a cancellation never shows a notice
        setFailure(std::optional<QString>(nativeErrorNotice(error)));
}

void NativeTaskReminders::installNotificationDelegate()
{
    if (!m_center)
        return;
    auto& routes = NativeNotificationDelegate::routes();
    routes.taskOwner = this;
    routes.task = [self = QPointer(this)](QString pet, QString task, QString action, QString scope) {
        if (!self)
            return nothing();
        return self->handle(std::move(pet), std::move(task), std::move(action), std::move(scope));
    };
    NativeNotificationDelegate::install(*m_center);
}

// Activation ---------------------------------------------------------------------------------------

QCoro::Task<void> NativeTaskReminders::activate(PalvineClient* client, QString userID, QString service,
                                                QList<NativeTaskCompanion> companions)
{
    const QString newScope = service + QLatin1Char('/') + userID;
    if (newScope != m_scope) {
        m_generation = QUuid::createUuid();
        const QString old = m_scope;
        m_scope = newScope;
        m_tasks = decodedOr<QList<NativeTaskReminder>>(m_defaults.bytesValue(key(QString::fromLatin1(".tasks"))), {});
        m_reconciling = false;
        m_reconcileAgain = false;
        m_syncedTaskIDs.clear();
        m_companions.clear();
        m_refreshing.clear();
        m_refreshAgain.clear();
        m_loadedPets.clear();
        const auto done = m_defaults.stringListValue(key(QString::fromLatin1(".done"))).value_or(QStringList());
        m_completedIDs = QSet<QString>(done.cbegin(), done.cend());
        m_syncEnabled = m_defaults.boolValue(key(QString::fromLatin1(".sync")))
                            .value_or(m_calendar->access() == NativeReminderCalendarAccess::allowed);
        m_notificationsEnabled = m_defaults.boolValue(key(QString::fromLatin1(".notifications"))).value_or(true);
        const QString mappingKey = key(QString::fromLatin1(".mapping"));
        const QString writtenKey = key(QString::fromLatin1(".written"));
        auto written = decodedOr<NativeReminderCalendarSync::Written>(m_defaults.bytesValue(writtenKey), {});
        m_bridge = std::make_shared<NativeReminderCalendarSync>(
            m_calendar, storedMapping(m_defaults.variantValue(mappingKey)), std::move(written),
            [defaults = &m_defaults, mappingKey, writtenKey](const auto& mapping, const auto& writtenNow) {
                defaults->setVariant(mappingKey, variantOf(mapping));
                defaults->setBytes(writtenKey, coding::encodeToBytes(writtenNow));
            });
    }
    m_client = client;
    m_access = m_calendar->access();
    m_companions.clear();
    for (const auto& companion : companions)
        m_companions.insert(companion.id, companion);
    const QUuid generation = m_generation;
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                 [this](const NativeTaskReminder& task) { return !m_companions.contains(task.petID); }),
                  m_tasks.end());
    installNotificationDelegate();
    if (m_pendingRoom) {
        const QString pet = *m_pendingRoom;
        m_pendingRoom.reset();
        if (openRoom)
            openRoom(pet);
    }
    emit changed();

    for (const auto& companion : companions) {
        if (m_generation != generation)
            co_return;
        co_await refresh(companion.id);
    }
    if (m_generation != generation)
        co_return;
    co_await reconcile();
    if (m_pendingAction) {
        const PendingAction action = *m_pendingAction;
        m_pendingAction.reset();
        co_await handle(action.pet, action.task, action.action, action.scope);
    }
}

// Notification actions ------------------------------------------------------------------------------

std::optional<NativeTaskReminder> NativeTaskReminders::findTask(const QString& task, const QString& pet) const
{
    for (const auto& known : m_tasks)
        if (known.id == task && known.petID == pet)
            return known;
    return std::nullopt;
}

void NativeTaskReminders::openRoomOrRemember(const QString& pet)
{
    if (openRoom)
        openRoom(pet);
    else
        m_pendingRoom = pet;
}

QCoro::Task<void> NativeTaskReminders::handle(QString pet, QString task, QString action, QString scope)
{
    if (m_scope.isEmpty()) {
        m_pendingAction = PendingAction{pet, task, action, scope};
        co_return;
    }
    if (m_scope != scope)
        co_return;
    if (action != doneAction && action != snoozeAction) {
        openRoomOrRemember(pet);
        co_return;
    }
    auto found = findTask(task, pet);
    if (!found) {
        m_pendingAction = PendingAction{pet, task, action, scope};
        co_await refresh(pet);
        found = findTask(task, pet);
        if (found && m_pendingAction && m_pendingAction->task == task) {
            m_pendingAction.reset();
            co_await handle(pet, task, action, scope);
            co_return;
        }
        if (openRoom)
            openRoom(pet);
        co_return;
    }
    std::exception_ptr failed;
    try {
        if (action == doneAction) {
            co_await complete(*found);
            co_await reconcile();
            co_return;
        }
        const QPointer<PalvineClient> client = m_client;
        if (!client) {
            if (openRoom)
                openRoom(pet);
            co_return;
        }
        const QDateTime due = now().addSecs(snoozeSeconds).toUTC();
        if (found->noteID) {
            JSONValue::Object change;
            change.insert(QString::fromLatin1("due_at"), JSONValue(due.toString(Qt::ISODate)));
            co_await client->notes().update(pet, *found->noteID, JSONValue(change));
        } else {
            // The successor is made before the old task goes, so a failed creation loses nothing.
            const QString successor = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            co_await client->tasks().createReminder(pet, successor, found->text, due, NativeCopy::locale());
            if (found->status != QString::fromLatin1("completed")) {
                if (!m_client)
                    throw CancellationError();
                co_await m_client->tasks().removeAcceptingEnded(pet, found->id);
            }
        }
        co_await refresh(pet);
        co_return;
    } catch (...) {
        failed = std::current_exception();
    }
    setFailure(failed);
    if (openRoom)
        openRoom(pet);
}

// Completion -------------------------------------------------------------------------------------------

void NativeTaskReminders::persistDone()
{
    m_defaults.setStringList(key(QStringLiteral(".done")), QStringList(m_completedIDs.cbegin(), m_completedIDs.cend()));
}

QCoro::Task<void> NativeTaskReminders::complete(NativeTaskReminder task)
{
    const QPointer<PalvineClient> client = m_client;
    if (!client || m_completing.contains(task.id))
        co_return;
    m_completing.insert(task.id);
    const QUuid generation = m_generation;
    std::exception_ptr failed;
    try {
        if (task.noteID) {
            JSONValue::Object change;
            change.insert(QString::fromLatin1("status"), JSONValue(QString::fromLatin1("done")));
            co_await client->notes().update(task.petID, *task.noteID, JSONValue(change));
        } else if (task.status != QString::fromLatin1("completed")) {
            co_await client->tasks().removeAcceptingEnded(task.petID, task.id);
        }
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        m_completing.remove(task.id);
        std::rethrow_exception(failed);
    }
    if (m_generation == generation) {
        if (!task.noteID) {
            m_completedIDs.insert(task.id);
            persistDone();
        }
        m_tasks.removeIf([&](const NativeTaskReminder& known) { return known.id == task.id; });
        persistTasks();
        if (m_center)
            m_center->removeDeliveredNotifications({requestPrefix + task.id});
        emit changed();
    }
    m_completing.remove(task.id);
}

// Settings ------------------------------------------------------------------------------------------------

QCoro::Task<void> NativeTaskReminders::setSyncEnabled(bool wanted)
{
    if (m_busy)
        co_return;
    m_busy = true;
    emit changed();
    const QUuid generation = m_generation;
    if (wanted && m_calendar->access() == NativeReminderCalendarAccess::undetermined) {
        std::exception_ptr failed;
        try {
            co_await m_calendar->requestAccess();
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed) {
            setFailure(failed);
            m_busy = false;
            emit changed();
            co_return;
        }
    }
    if (m_generation != generation) {
        m_busy = false;
        emit changed();
        co_return;
    }
    m_access = m_calendar->access();
    m_syncEnabled = wanted && m_access == NativeReminderCalendarAccess::allowed;
    m_defaults.setBool(key(QString::fromLatin1(".sync")), m_syncEnabled);
    emit changed();
    co_await reconcile();
    m_busy = false;
    emit changed();
}

QCoro::Task<void> NativeTaskReminders::setNotificationsEnabled(bool wanted)
{
    m_notificationsEnabled = wanted;
    m_defaults.setBool(key(QString::fromLatin1(".notifications")), wanted);
    emit changed();
    co_await scheduleNotifications();
}

bool NativeTaskReminders::isSynced(const NativeNotebookNote& note) const
{
    return m_syncEnabled && note.taskId && m_syncedTaskIDs.contains(*note.taskId);
}

} // namespace palvine
