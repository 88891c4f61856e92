#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// One entry of a companion's events inbox. The words in `kind` and `status` are the inbox's to read.
struct NativeEvent {
    QString id;
    QString kind;
    bool unread = false;
    QString status;
    std::optional<QString> occurredAt;
    std::optional<QString> dueAt;

    bool operator==(const NativeEvent&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeEvent);

// The service's answer to reading a companion's event list.
struct NativeEventSummary {
    QString updatedAt;
    qint64 unreadCount = 0;
    qint64 pendingCount = 0;
    bool hasMore = false;
    QList<NativeEvent> events;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeEventSummary);

// The task behind an event, such as a reminder the companion offers to set.
struct NativeReminder {
    std::optional<QString> deliveredAt;
    QString id;
    QString tool;
    QString text;
    QString dueAt;
    QString status;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeReminder);

// A text to show, by key and named parameters (for "said", the parameter "line" holds the words).
struct NativeNotice {
    QString key;
    QMap<QString, QString> params;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeNotice);

// One event in full, with the notice to show and the task behind it.
struct NativeEventDetail {
    NativeEvent event;
    std::optional<NativeNotice> notice;
    std::optional<NativeReminder> task;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeEventDetail);

} // namespace palvine
