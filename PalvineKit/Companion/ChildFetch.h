#pragma once

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

// Awaits a child fetch that an ended operation no longer reads; its outcome is dropped.
template <typename T> QCoro::Task<void> drainChild(std::optional<QCoro::Task<T>> task)
{
    if (!task)
        co_return;
    try {
        co_await std::move(*task);
    } catch (...) {
        // The operation that started it has ended.
    }
}

} // namespace palvine
