#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <memory>

namespace palvine {

// Time for the whole application: monotonic time for durations and sleeps, wall time (UTC) for stamps.
// Clock::shared() is the process-wide clock: a SystemClock unless a test installs another with setShared().
class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock();

    // Time since an arbitrary origin; never goes backwards.
    virtual Duration monotonicNow() const = 0;
    virtual QDateTime wallNow() const = 0;
    // Ends once `duration` has passed on the monotonic clock, or at once with CancellationError
    // when `token` is cancelled (also when it already is). A duration of zero or less ends at once.
    virtual QCoro::Task<void> sleep(Duration duration, CancellationToken token = {}) = 0;

    static std::shared_ptr<Clock> shared();
    // nullptr puts the system clock back.
    static void setShared(std::shared_ptr<Clock> clock);

protected:
    // `from + delay`, with negative delays as zero and saturating instead of overflowing.
    static Duration deadlineAfter(Duration from, Duration delay);
};

} // namespace palvine
