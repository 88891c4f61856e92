#include "PalvineKit/ViewKit/NativeDeferredRebuild.h"

#include <QTimer>

namespace palvine {

NativeDeferredRebuild::NativeDeferredRebuild(QObject* owner, std::function<void()> rebuild)
    : m_owner(owner), m_rebuild(std::move(rebuild))
{
}

void NativeDeferredRebuild::schedule()
{
    if (m_pending || !m_owner)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_owner, [this] {
        if (!m_pending)
            return;
        m_pending = false;
        m_rebuild();
    });
}

} // namespace palvine
