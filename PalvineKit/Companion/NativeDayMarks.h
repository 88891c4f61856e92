#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace palvine {

class PalvineClient;

// Posts a companion's interaction marks as life events, at most once per service, user, companion,
// kind and local day (a discovery once per reaction kind). Remembers in memory what it posted.
class NativeDayMarks {
public:
    using Now = std::function<QDateTime()>;
    // `now` gives the local time of a call; the system clock when absent.
    explicit NativeDayMarks(Now now = {});

    void reset();
    // "touch_day" or "chat_day". True when the mark is posted or was already; false when its post
    // failed or the wish signal failed and the mark was not posted.
    QCoro::Task<bool> markDay(QString kind, PalvineClient* client, QString petID, bool counts);
    QCoro::Task<bool> markDiscovery(QString kind, QString scene, PalvineClient* client, QString petID, bool counts);

    const QSet<QString>& done() const { return m_marks->done; }
    const QSet<QString>& pending() const { return m_marks->pending; }

    // Keys kept before the oldest are dropped.
    static constexpr qsizetype doneLimit = 256;

private:
    // Shared with the posts under way, which may end after their owner.
    struct Marks {
        QSet<QString> done;
        QSet<QString> pending;
        void keepDone(const QString& key, const QString& today);
    };

    QDateTime now() const;

    Now m_now;
    std::shared_ptr<Marks> m_marks;
};

} // namespace palvine
