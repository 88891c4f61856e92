#pragma once

#include "PalvineModels/Desktop/DesktopCalendar.h"
#include "PalvineModels/Events/NativeEvent.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace palvine {

// Which scheduled tasks of the companion's events fall due within 24 hours, when one is due, and a
// few repeats over the next three minutes until the service's reminder notice arrives. A reminder
// whose due time changes after it fired is scheduled again for the new time.
class DesktopReminderSchedule {
public:
    static constexpr double window = 86400;
    static constexpr double retryFor = 180;
    static constexpr double retryEvery = 20;

    void update(const QList<NativeEvent>& events, DesktopDate now, bool complete);
    bool takeDue(DesktopDate now);
    bool takeRetry(DesktopDate now);
    std::optional<DesktopDate> nextDate() const;

    // A service date-time, with or without a fraction of a second.
    static std::optional<DesktopDate> date(const QString& text);

    const QMap<QString, DesktopDate>& upcoming() const { return m_upcoming; }
    bool hasFired(const QString& taskID) const { return m_fired.contains(taskID); }
    bool isRetrying(const QString& taskID) const { return m_retries.contains(taskID); }

private:
    struct Retry {
        DesktopDate until = 0;
        DesktopDate next = 0;
    };

    QMap<QString, DesktopDate> m_upcoming;
    // The due time each task fired for; absent when a notice came before its time was known.
    QMap<QString, std::optional<DesktopDate>> m_fired;
    QMap<QString, Retry> m_retries;
};

} // namespace palvine
