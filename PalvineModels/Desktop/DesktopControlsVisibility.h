#pragma once

#include <QSet>

namespace palvine {

// Whether the desktop companion's controls show: they hide 6 seconds after the last activity unless
// the pointer is inside or something holds them open. Times are seconds of system uptime.
class DesktopControlsVisibility {
public:
    enum class Hold { menu, voice, bubble, busy, voiceOver };

    static constexpr double quietTime = 6;

    bool visible() const { return m_visible; }

    void show(double at)
    {
        m_visible = true;
        m_lastActivity = at;
    }
    void hide() { m_visible = false; }
    void pointer(bool inside, double at)
    {
        m_pointerInside = inside;
        m_lastActivity = at;
    }
    void activity(double at) { m_lastActivity = at; }
    void update(double at, const QSet<Hold>& holds);

private:
    bool m_visible = false;
    bool m_pointerInside = false;
    double m_lastActivity = 0;
};

} // namespace palvine
