#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace palvine {

// A button a notification offers.
struct NotificationAction {
    QString identifier;
    QString title;

    bool operator==(const NotificationAction&) const = default;
};

// A kind of notification and the buttons it offers.
struct NotificationCategory {
    QString identifier;
    QList<NotificationAction> actions;

    bool operator==(const NotificationCategory&) const = default;
};

struct NotificationContent {
    QString title;
    QString body;
    QString categoryIdentifier;
    // Only text values are carried; readers treat anything else as missing.
    QVariantMap userInfo;
    bool sound = false;
};

// A notification to show now (no `fireDate`) or at a wall-clock time.
struct NotificationRequest {
    QString identifier;
    NotificationContent content;
    std::optional<QDateTime> fireDate;
};

// What the person did with a shown notification.
struct NotificationResponse {
    // A click on the notification itself.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    QString actionIdentifier;
    NotificationRequest request;
};

enum class NotificationAuthorization { notDetermined, denied, authorized };

} // namespace palvine
