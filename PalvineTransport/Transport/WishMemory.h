#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <coroutine>
#include <optional>

namespace palvine {

// The wish of the day as the client remembers it, per "user/companion/day" key: the last wish read, the
// runs in progress and their waiters, the event identifier awaiting acceptance and the receipt. The
// client owns one for its lifetime.
struct WishMemory {
    QMap<QString, JSONValue> snapshots;
    QSet<QString> pending;
    // Each waiter's frame holds this memory, so a waiter is always resumed by the run that holds its key.
    QMap<QString, QList<std::coroutine_handle<>>> waiters;
    QMap<QString, QString> eventIDs;
    QMap<QString, bool> receipts;

    // Suspends the caller until the run that holds `key` ends.
    struct Wait {
        WishMemory* memory;
        QString key;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { memory->waiters[key].append(waiting); }
        void await_resume() const noexcept {}
    };

    void finishRun(const QString& key);
    // Forgets the wishes whose keys begin with `keyPrefix`, or, with none, those of every account.
    void forget(const std::optional<QString>& keyPrefix);
};

} // namespace palvine
