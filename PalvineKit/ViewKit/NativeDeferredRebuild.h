#pragma once

#include <QPointer>

#include <functional>

namespace palvine {

// Coalesces the requests to rebuild a view into one rebuild on the next turn of the event loop:
// many changes arrive in one pass, and a rebuild deletes widgets whose own callbacks may be running
// when it is asked for.
class NativeDeferredRebuild {
public:
    NativeDeferredRebuild(QObject* owner, std::function<void()> rebuild);

    void schedule();
    // Called by a rebuild that runs at once, so that the pending one does not run again.
    void done() { m_pending = false; }
    bool pending() const { return m_pending; }

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_rebuild;
    bool m_pending = false;
};

} // namespace palvine
