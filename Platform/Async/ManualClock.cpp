#include "Platform/Async/ManualClock.h"

#include "Platform/Async/CancellationError.h"

#include <algorithm>

namespace palvine {

// One coroutine waiting on the manual clock until it is woken by advance(), cancellation or the
// clock's end.
class ManualClock::SleepWait {
public:
    SleepWait(ManualClock* clock, Duration deadline, CancellationToken token)
        : m_clock(clock), m_deadline(deadline), m_token(std::move(token))
    {
    }
    SleepWait(SleepWait&&) noexcept = default; // moved into the frame before it suspends
    SleepWait& operator=(SleepWait&&) = delete;

    bool await_ready() const noexcept { return m_token.isCancelled() || m_deadline <= m_clock->m_now; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_waiting = waiting;
        m_clock->add(this, m_deadline);
        // The token was not cancelled in await_ready, so this does not run the callback at once.
        m_cancelled = m_token.onCancel([this] {
            m_clock->remove(this);
            wake(false);
        });
    }

    void await_resume() const
    {
        m_token.checkCancelled();
        if (!m_due)
            throw CancellationError();
    }

    void wake(bool due)
    {
        m_cancelled.reset();
        m_due = due;
        std::exchange(m_waiting, {}).resume();
    }

private:
    ManualClock* m_clock;
    Duration m_deadline;
    CancellationToken m_token;
    CancellationCallback m_cancelled;
    std::coroutine_handle<> m_waiting;
    bool m_due = true;
};

ManualClock::ManualClock(QDateTime wallStart) : m_wallAtMark(wallStart.toUTC()) {}

ManualClock::~ManualClock()
{
    // Sleeps started meanwhile by the woken coroutines join the queue and end the same way.
    while (!m_sleepers.empty()) {
        SleepWait* wait = m_sleepers.front().wait;
        m_sleepers.erase(m_sleepers.begin());
        wait->wake(false);
    }
}

Clock::Duration ManualClock::monotonicNow() const
{
    return m_now;
}

QDateTime ManualClock::wallNow() const
{
    const auto sinceMark = std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_mark);
    return m_wallAtMark.addMSecs(sinceMark.count());
}

QCoro::Task<void> ManualClock::sleep(Duration duration, CancellationToken token)
{
    return sleepUntil(this, deadlineAfter(m_now, duration), std::move(token));
}

QCoro::Task<void> ManualClock::sleepUntil(ManualClock* clock, Duration deadline, CancellationToken token)
{
    token.checkCancelled();
    // `clock` is used only while suspended, and the clock wakes every sleeper before it goes.
    co_await SleepWait(clock, deadline, token);
}

void ManualClock::advance(Duration step)
{
    const Duration target = deadlineAfter(m_now, step);
    // m_sleepers is kept sorted by (deadline, order); woken coroutines may add or remove sleepers.
    while (!m_sleepers.empty() && m_sleepers.front().deadline <= target) {
        const Sleeper next = m_sleepers.front();
        m_sleepers.erase(m_sleepers.begin());
        m_now = std::max(m_now, next.deadline);
        next.wait->wake(true);
    }
    // max: a woken coroutine may have advanced the clock further already.
    m_now = std::max(m_now, target);
}

void ManualClock::setWallNow(QDateTime wall)
{
    m_wallAtMark = wall.toUTC();
    m_mark = m_now;
}

int ManualClock::pendingSleeps() const
{
    return static_cast<int>(m_sleepers.size());
}

void ManualClock::add(SleepWait* wait, Duration deadline)
{
    const Sleeper sleeper{deadline, m_nextOrder++, wait};
    const auto place =
        std::upper_bound(m_sleepers.begin(), m_sleepers.end(), sleeper, [](const Sleeper& a, const Sleeper& b) {
            return a.deadline < b.deadline || (a.deadline == b.deadline && a.order < b.order);
        });
    m_sleepers.insert(place, sleeper);
}

void ManualClock::remove(SleepWait* wait)
{
    std::erase_if(m_sleepers, [wait](const Sleeper& sleeper) { return sleeper.wait == wait; });
}

} // namespace palvine
