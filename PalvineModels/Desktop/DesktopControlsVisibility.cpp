#include "PalvineModels/Desktop/DesktopControlsVisibility.h"

namespace palvine {

void DesktopControlsVisibility::update(double at, const QSet<Hold>& holds)
{
    if (!m_visible)
        return;
    if (m_pointerInside || !holds.isEmpty()) {
        m_lastActivity = at;
        return;
    }
    if (at - m_lastActivity >= quietTime)
        m_visible = false;
}

} // namespace palvine
