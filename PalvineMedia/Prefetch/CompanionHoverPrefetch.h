#pragma once

#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskGroup.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

// Starts loading a companion's media once the pointer has rested on its card for a moment: only for
// the card still under the pointer, never two at once, and not after the pointer has left.
class CompanionHoverPrefetch {
public:
    using Action = std::function<QCoro::Task<void>()>;
    static constexpr std::chrono::milliseconds delay{300};

    explicit CompanionHoverPrefetch(std::shared_ptr<Clock> clock = Clock::shared());

    void hover(const QString& companion, bool active, Action action);
    void cancel();

    bool isRunning() const { return *m_running; }
    std::optional<QString> hovered() const { return m_hovered; }

private:
    std::shared_ptr<Clock> m_clock;
    std::optional<CancellationSource> m_pending;
    std::optional<QString> m_hovered;
    std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
    TaskGroup m_tasks;
};

} // namespace palvine
