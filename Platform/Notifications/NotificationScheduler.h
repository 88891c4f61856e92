#pragma once

#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskHandle.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace palvine {

// Fires identifiers at wall-clock times while the process runs. It waits on the monotonic clock and
// measures what is due against wall time, so a wait that ends early (the wall clock moved) simply
// waits again, and rearm() after the machine wakes from sleep fires what fell due meanwhile.
class NotificationScheduler : public QObject {
    Q_OBJECT
public:
    explicit NotificationScheduler(std::shared_ptr<Clock> clock = {}, QObject* parent = nullptr);

    // Replaces an earlier schedule of the same identifier; a time already past fires at once.
    void schedule(const QString& identifier, const QDateTime& fireDate);
    void cancel(const QStringList& identifiers);
    QStringList pending() const;
    std::optional<QDateTime> fireDate(const QString& identifier) const;

    // Measures again against the wall clock: after a wake from sleep or a change of the system time.
    void rearm();

signals:
    void due(const QString& identifier);

private:
    struct Entry {
        QDateTime fireDate;
        quint64 order = 0;
    };

    void fireDue();

    std::shared_ptr<Clock> m_clock;
    QMap<QString, Entry> m_entries;
    quint64 m_nextOrder = 0;
    TaskHandle m_wait{this};
};

} // namespace palvine
