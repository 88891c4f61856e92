#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace palvine {

// The playback core's queue of one: the clip request waiting for its cut point. A newer request
// replaces it; ids come from a serial that only grows, so a waiter knows whether it is still wanted.
struct PlaybackRequestSlot {
    struct Request {
        quint64 id = 0;
        QString kind;
        int priority = 0;
        bool operator==(const Request&) const = default;
    };

    std::optional<Request> pending;
    quint64 serial = 0;

    // None when a background request (priority 0) meets a pending request of higher priority.
    std::optional<Request> submit(const QString& kind, int priority)
    {
        if (priority == 0 && pending && pending->priority > 0)
            return std::nullopt;
        ++serial;
        pending = Request{serial, kind, priority};
        return pending;
    }

    void cancel()
    {
        ++serial;
        pending.reset();
    }

    bool isCurrent(quint64 id) const { return pending && pending->id == id; }
};

} // namespace palvine
