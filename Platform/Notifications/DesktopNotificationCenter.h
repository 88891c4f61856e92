#pragma once

#include "Platform/Notifications/NotificationScheduler.h"
#include "Platform/Notifications/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>

#include <optional>

namespace palvine {

class UserDefaults;

// Notifications through the desktop's notification server (org.freedesktop.Notifications) on the
// session bus; timed ones wait in our own scheduler while the process runs. The permission is the
// person's answer to the application's own question, kept in the user defaults. A response is taken
// only from the bus name that owns the server now and showed that notification, and only for
// notifications this object showed.
class DesktopNotificationCenter final : public UserNotificationCenter {
    Q_OBJECT
public:
    static inline const QString defaultService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString authorizationKey = QStringLiteral("palvine.notifications.authorization");

    // `service` is the bus name of the notification server (another one only in tests).
    DesktopNotificationCenter(UserDefaults& defaults, std::shared_ptr<Clock> clock = {},
                              QDBusConnection bus = QDBusConnection::sessionBus(), QString service = defaultService,
                              QObject* parent = nullptr);
    ~DesktopNotificationCenter() override;

    NotificationAuthorization authorizationStatus() const override;
    QCoro::Task<bool> requestAuthorization() override;
    void setPermissionPrompt(PermissionPrompt prompt) override { m_prompt = std::move(prompt); }

    QList<NotificationCategory> categories() const override { return m_categories; }
    void setCategories(QList<NotificationCategory> categories) override { m_categories = std::move(categories); }

    QCoro::Task<void> add(NotificationRequest request) override;
    QList<NotificationRequest> pendingRequests() const override;
    void removePendingRequests(const QStringList& identifiers) override;
    QList<NotificationRequest> deliveredNotifications() const override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;

    NotificationScheduler& scheduler() { return m_scheduler; }

private slots:
    void onActionInvoked(const QDBusMessage& message);
    void onNotificationClosed(const QDBusMessage& message);
    void onPrepareForSleep(bool starting);

private:
    struct Shown {
        NotificationRequest request;
        uint serverID = 0;
        QString owner; // unique bus name of the server that showed it
    };

    QCoro::Task<void> deliver(NotificationRequest request);
    QCoro::Task<bool> serverHasBodyMarkup();
    std::optional<QString> shownIdentifier(const QDBusMessage& message, uint serverID) const;
    QStringList actionsFor(const QString& category) const;

    UserDefaults& m_defaults;
    QDBusConnection m_bus;
    QString m_service;
    NotificationScheduler m_scheduler;
    PermissionPrompt m_prompt;
    QList<NotificationCategory> m_categories;
    QMap<QString, NotificationRequest> m_pending;
    QList<Shown> m_shown;
};

} // namespace palvine
