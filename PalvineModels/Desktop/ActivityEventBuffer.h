#pragma once

#include "PalvineModels/Desktop/ActivityEvent.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

// The recent desktop activity events of one account, kept in a private file of their own within a
// window of 48 hours and a count limit, so that a new activity machine starts from what happened lately.
// Lives on the main thread; every change is written before the operation returns.
class ActivityEventBuffer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<DesktopDate()>;

    static constexpr double retention = 172800;

    // Loads the file when there is one and prunes at once. Throws the read, decoding (DecodingError)
    // or write error; the file is then left as it was. Automatic pruning runs every 60 seconds of
    // `pruningClock` (Clock::shared() when absent).
    ActivityEventBuffer(QString path, DesktopCalendar calendar, qint64 limit, bool automaticPruning, Clock clock,
                        std::shared_ptr<palvine::Clock> pruningClock = {}, QObject* parent = nullptr);
    ~ActivityEventBuffer() override;

    // A buffer on `path` that starts empty when the file is not a list of events: the unreadable file is
    // moved aside (to "<file>.corrupt-<seconds>") and kept for inspection, never overwritten.
    static std::unique_ptr<ActivityEventBuffer> openMovingAsideCorrupt(const QString& path,
                                                                       const DesktopCalendar& calendar, qint64 limit,
                                                                       bool automaticPruning, const Clock& clock);

    // "<application support>/Palvine/DesktopAwareness/<hex of the identifier>/events.json".
    static QString applicationSupportURL(const QString& accountID);

    const QList<ActivityEvent>& events() const { return m_events; }
    const std::optional<QString>& failure() const { return m_failure; }
    QString path() const { return m_path; }
    qint64 limit() const { return m_limit; }

    void append(const QList<ActivityEvent>& events);
    void prune();
    void forgetToday();

signals:
    void eventsChanged();
    void failureChanged();

private:
    bool trim();
    void write();
    void pruneOnTimer();

    QList<ActivityEvent> m_events;
    QString m_path;
    Clock m_clock;
    DesktopCalendar m_calendar;
    qint64 m_limit;
    bool m_dirty = false;
    std::optional<QString> m_failure;
    CancellationSource m_pruning;
};

} // namespace palvine
