#include "Platform/Async/SystemClock.h"

#include "Platform/Async/CancellationError.h"

#include <QTimer>

#include <coroutine>
#include <limits>
#include <memory>

namespace palvine {

namespace {

using std::chrono::milliseconds;

// Deleted later: wake() may run inside the timer's own timeout signal.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Waits for one timer interval or for cancellation, whichever comes first.
class TimerWait {
public:
    TimerWait(milliseconds interval, CancellationToken token) : m_interval(interval), m_token(std::move(token)) {}
    TimerWait(TimerWait&&) noexcept = default; // moved into the frame before it suspends
    TimerWait& operator=(TimerWait&&) = delete;
    ~TimerWait() { dropTimer(); }

    bool await_ready() const noexcept { return m_token.isCancelled(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_waiting = waiting;
        m_timer.reset(new QTimer);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { wake(); });
        m_timer->start(m_interval);
        // The token was not cancelled in await_ready, so this does not run the callback at once.
        m_cancelled = m_token.onCancel([this] { wake(); });
    }

    void await_resume() const { m_token.checkCancelled(); }

private:
    void wake()
    {
        if (!m_waiting)
            return;
        m_cancelled.reset();
        dropTimer();
        std::exchange(m_waiting, {}).resume();
    }

    void dropTimer()
    {
        if (!m_timer)
            return;
        m_timer->disconnect();
        m_timer.reset();
    }

    milliseconds m_interval;
    CancellationToken m_token;
    CancellationCallback m_cancelled;
    std::unique_ptr<QTimer, DeleteLater> m_timer;
    std::coroutine_handle<> m_waiting;
};

} // namespace

QCoro::Task<void> SystemClock::sleepOnTimers(Duration duration, CancellationToken token)
{
    token.checkCancelled();
    using std::chrono::steady_clock;
    // A QTimer takes whole milliseconds in an int: long sleeps wait in pieces, and each piece is
    // rounded up so the sleep never ends early.
    const Duration longestPiece = milliseconds(std::numeric_limits<int>::max());
    const Duration deadline = deadlineAfter(steady_clock::now().time_since_epoch(), duration);
    for (Duration left = duration; left > Duration::zero(); left = deadline - steady_clock::now().time_since_epoch()) {
        co_await TimerWait(std::chrono::ceil<milliseconds>(std::min(left, longestPiece)), token);
    }
}

Clock::Duration SystemClock::monotonicNow() const
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

QDateTime SystemClock::wallNow() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<void> SystemClock::sleep(Duration duration, CancellationToken token)
{
    // Not a coroutine itself: the sleep must not depend on this clock object staying alive.
    return sleepOnTimers(duration, std::move(token));
}

} // namespace palvine
