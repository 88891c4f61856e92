#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace palvine {

// Posted on the application's notification centre after the service accepted a change to a
// companion's tasks or notebook notes.
inline const QString palvineReminderChanged = QStringLiteral("palvine.reminder.changed");

// The phase of the start-up screen.
enum class NativeStartupPhase { restoring, ready, failed };

// Something the companion promised to remind the user of. Kept in local JSON with property names
// as keys; `due` is written as seconds since 2001-01-01 00:00:00 UTC.
struct NativeTaskReminder {
    QString id;
    QString petID;
    QString name;
    QString text;
    QDateTime due;
    QString status;
    std::optional<QString> noteID;
    bool memorial = false;

    // The identifier of the reminder's local notification.
    QString notificationID() const { return QStringLiteral("palvine.task.") + id; }

    bool operator==(const NativeTaskReminder&) const = default;
};

} // namespace palvine

namespace palvine::coding {

template <> struct Coder<NativeTaskReminder> {
    static NativeTaskReminder decode(const JSONNode& json, const Options& options);
    static QJsonValue encode(const NativeTaskReminder& reminder, const Options& options);
};

} // namespace palvine::coding
