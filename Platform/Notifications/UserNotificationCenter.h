#pragma once

#include "Platform/Notifications/UserNotification.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace palvine {

// The desktop's notifications as the features use them: permission, categories with their actions,
// pending (timed) and delivered notifications, and the person's responses. One instance serves the
// process; features receive responses through one handler (the dispatcher).
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    using ResponseHandler = std::function<void(const NotificationResponse&)>;
    // Asks the person in the application whether notifications may be shown; answers the choice.
    using PermissionPrompt = std::function<QCoro::Task<bool>()>;

    using QObject::QObject;
    ~UserNotificationCenter() override;

    virtual NotificationAuthorization authorizationStatus() const = 0;
    // Shows the permission question once: a decided status is answered without asking again.
    // Without a prompt installed nothing is asked, the status stays as it is and the answer is false.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    virtual void setPermissionPrompt(PermissionPrompt prompt) = 0;

    virtual QList<NotificationCategory> categories() const = 0;
    virtual void setCategories(QList<NotificationCategory> categories) = 0;

    // Replaces a pending or delivered request of the same identifier. Throws PlatformError when the
    // desktop's notification server cannot be reached for a notification due now.
    virtual QCoro::Task<void> add(NotificationRequest request) = 0;
    virtual QList<NotificationRequest> pendingRequests() const = 0;
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    virtual QList<NotificationRequest> deliveredNotifications() const = 0;
    virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;

    // Push delivery does not exist on this desktop; features that depend on it say so.
    virtual bool remoteNotificationsAvailable() const { return false; }

    void setResponseHandler(ResponseHandler handler) { m_handler = std::move(handler); }

    // The process's centre; none until the application installs one.
    static std::shared_ptr<UserNotificationCenter> shared();
    static void setShared(std::shared_ptr<UserNotificationCenter> center);

protected:
    void respond(const NotificationResponse& response)
    {
        if (m_handler)
            m_handler(response);
    }

private:
    ResponseHandler m_handler;
};

} // namespace palvine
