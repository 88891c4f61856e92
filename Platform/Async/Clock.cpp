#include "Platform/Async/Clock.h"

#include "Platform/Async/SystemClock.h"

#include <mutex>

namespace palvine {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Clock> sharedClock;
} // namespace

Clock::~Clock() = default;

std::shared_ptr<Clock> Clock::shared()
{
    const std::lock_guard lock(sharedMutex);
    if (!sharedClock)
        sharedClock = std::make_shared<SystemClock>();
    return sharedClock;
}

void Clock::setShared(std::shared_ptr<Clock> clock)
{
    const std::lock_guard lock(sharedMutex);
    sharedClock = std::move(clock);
}

Clock::Duration Clock::deadlineAfter(Duration from, Duration delay)
{
    if (delay <= Duration::zero())
        return from;
    if (from > Duration::max() - delay)
        return Duration::max();
    return from + delay;
}

} // namespace palvine
