#pragma once

#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace palvine {

// The timed wait before a reply's body action: tests readiness every 20 ms for at most 9000 steps
// while the reply stays current, then presents the action once.
namespace ChatBodyDelivery {

enum class Outcome { presented, unavailable, canceled };

inline constexpr int stepMilliseconds = 20;
inline constexpr int maximumSteps = 9000;

QCoro::Task<Outcome> deliver(std::function<bool()> ready, std::function<bool()> current,
                             std::function<QCoro::Task<bool>()> present, CancellationToken token = {},
                             std::shared_ptr<Clock> clock = Clock::shared());

} // namespace ChatBodyDelivery

} // namespace palvine
