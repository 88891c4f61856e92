#include "PalvineMedia/Prefetch/CompanionHoverPrefetch.h"

namespace palvine {

CompanionHoverPrefetch::CompanionHoverPrefetch(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}

void CompanionHoverPrefetch::hover(const QString& companion, bool active, Action action)
{
    if (!active) {
        if (m_hovered == companion)
            cancel();
        return;
    }
    if (m_hovered == companion)
        return;
    cancel();
    m_hovered = companion;
    if (*m_running)
        return;
    m_pending.emplace();
    const CancellationToken token = m_pending->token();
    m_tasks.start([this, clock = m_clock, running = m_running, companion, action = std::move(action),
                   token](CancellationToken group) -> QCoro::Task<void> {
        try {
            co_await clock->sleep(delay, token);
        } catch (...) {
            co_return;
        }
        if (token.isCancelled() || group.isCancelled() || m_hovered != companion || *running)
            co_return;
        *running = true;
        try {
            auto work = action();
            co_await std::move(work);
        } catch (...) {
        }
        *running = false;
    });
}

void CompanionHoverPrefetch::cancel()
{
    if (!*m_running && m_pending)
        m_pending->cancel();
    m_pending.reset();
    m_hovered.reset();
}

} // namespace palvine
