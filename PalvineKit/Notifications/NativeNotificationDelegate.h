#pragma once

#include "Platform/Notifications/UserNotificationCenter.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace palvine {

// Routes the person's response to a notification by its category: water reminders, task reminders
// ("palvine.task" with "pet_id", "task_id" and "scope"), or a service notice ("pet_id" and
// "notice_id"). The owners of those notifications install their routes; the delegate keeps nothing else.
class NativeNotificationDelegate {
public:
    static inline const QString taskCategory = QStringLiteral("palvine.task");

    struct Routes {
        QString waterCategory;
        std::function<QCoro::Task<void>(QString action)> water;
        std::function<QCoro::Task<void>(QString pet, QString task, QString action, QString scope)> task;
        const void* taskOwner = nullptr; // who installed `task`, so that only it removes it
        std::function<void(QString pet, QString notice)> notice;
    };

    NativeNotificationDelegate() = delete;

    // The process's routes.
    static Routes& routes();
    // Makes the router the centre's response handler.
    static void install(UserNotificationCenter& center);
    // Ends when the routed call has returned.
    static QCoro::Task<void> respond(NotificationResponse response);
};

} // namespace palvine
