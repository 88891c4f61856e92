#pragma once

#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

// For coroutines that hold their owner weakly (outside a TaskHandle's run): throws CancellationError,
// which callers treat as silent, when the owner went away. Called after each co_await before the owner
// is used again.
template <typename T> void ensureAlive(const QPointer<T>& owner)
{
    if (!owner)
        throw CancellationError();
}

} // namespace palvine
