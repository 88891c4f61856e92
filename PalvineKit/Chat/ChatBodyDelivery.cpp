#include "PalvineKit/Chat/ChatBodyDelivery.h"

#include "Platform/Async/CancellationError.h"

#include <chrono>

namespace palvine::ChatBodyDelivery {

QCoro::Task<Outcome> deliver(std::function<bool()> ready, std::function<bool()> current,
                             std::function<QCoro::Task<bool>()> present, CancellationToken token,
                             std::shared_ptr<Clock> clock)
{
    const auto live = [&] { return current() && !token.isCancelled(); };
    if (!live())
        co_return Outcome::canceled;
    const auto step = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(stepMilliseconds));
    for (int sleeps = 0;;) {
        if (ready()) {
            QCoro::Task<bool> presenting = present();
            const bool shown = co_await std::move(presenting);
            if (!live())
                co_return Outcome::canceled;
            co_return shown ? Outcome::presented : Outcome::unavailable;
        }
        try {
            co_await clock->sleep(step, token);
        } catch (const CancellationError&) {
            co_return Outcome::canceled;
        }
        if (++sleeps == maximumSteps)
            co_return live() ? Outcome::unavailable : Outcome::canceled;
        if (!live())
            co_return Outcome::canceled;
    }
}

} // namespace palvine::ChatBodyDelivery
