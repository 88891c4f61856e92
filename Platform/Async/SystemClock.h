#pragma once

#include "Platform/Async/Clock.h"

namespace palvine {

// The real clock: steady_clock for monotonic time, the system's UTC time for wall time.
// Sleeps are QTimers on the calling thread's event loop (the main thread for every coroutine here).
class SystemClock final : public Clock {
public:
    Duration monotonicNow() const override;
    QDateTime wallNow() const override;
    QCoro::Task<void> sleep(Duration duration, CancellationToken token = {}) override;

private:
    static QCoro::Task<void> sleepOnTimers(Duration duration, CancellationToken token);
};

} // namespace palvine
