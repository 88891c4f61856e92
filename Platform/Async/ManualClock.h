#pragma once

#include "Platform/Async/Clock.h"

#include <coroutine>
#include <vector>

namespace palvine {

// A clock that moves only when told to, for tests: advance() wakes the sleeps that fall due, in order.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime wallStart = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    // Sleeps still waiting end with CancellationError: a clock that is gone never wakes them otherwise.
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    Duration monotonicNow() const override;
    QDateTime wallNow() const override;
    QCoro::Task<void> sleep(Duration duration, CancellationToken token = {}) override;

    // Moves both times forward by `step` (negative counts as zero). Wakes every sleep due by then,
    // earliest deadline first (in start order on a tie), with the time set to that deadline while
    // it runs; sleeps started by woken coroutines that fall due within `step` wake too.
    void advance(Duration step);
    // Sets the wall time alone, as when the system clock is changed; monotonic time stays.
    void setWallNow(QDateTime wall);

    // Sleeps waiting now; lets a test see that a coroutine has reached its sleep.
    int pendingSleeps() const;

private:
    class SleepWait;
    struct Sleeper {
        Duration deadline;
        quint64 order;
        SleepWait* wait;
    };

    static QCoro::Task<void> sleepUntil(ManualClock* clock, Duration deadline, CancellationToken token);
    void add(SleepWait* wait, Duration deadline);
    void remove(SleepWait* wait);

    Duration m_now{};
    QDateTime m_wallAtMark;
    Duration m_mark{};
    quint64 m_nextOrder = 0;
    std::vector<Sleeper> m_sleepers;
};

} // namespace palvine
