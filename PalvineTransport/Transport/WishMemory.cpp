#include "PalvineTransport/Transport/WishMemory.h"

namespace palvine {

void WishMemory::finishRun(const QString& key)
{
    pending.remove(key);
    const QList<std::coroutine_handle<>> taken = waiters.take(key);
    for (const std::coroutine_handle<> waiting : taken)
        waiting.resume();
}

void WishMemory::forget(const std::optional<QString>& keyPrefix)
{
    if (!keyPrefix) {
        snapshots.clear();
        eventIDs.clear();
        receipts.clear();
        return;
    }
    const auto drop = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();)
            it = it.key().startsWith(*keyPrefix) ? map.erase(it) : std::next(it);
    };
    drop(snapshots);
    drop(eventIDs);
    drop(receipts);
}

} // namespace palvine
