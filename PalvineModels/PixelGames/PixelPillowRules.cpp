#include "PalvineModels/PixelGames/PixelPillowRules.h"

#include <algorithm>
#include <cmath>

namespace palvine {

double PixelPillowRules::speed() const
{
    return std::min(150 + 9 * double(score()), 360.0);
}

PixelPillowRules::Pillow PixelPillowRules::top() const
{
    return m_tower.isEmpty() ? Pillow{baseX, baseWidth, 4} : m_tower.last();
}

void PixelPillowRules::step()
{
    if (m_phase == PixelPhase::over)
        return;
    m_phase = PixelPhase::playing;
    m_moving.x += speed() * m_heading * PixelGame::step;
    if (m_moving.x >= PixelGame::width - m_moving.width) {
        m_moving.x = PixelGame::width - m_moving.width;
        m_heading = -1;
    }
    if (m_moving.x <= 0) {
        m_moving.x = 0;
        m_heading = 1;
    }
}

std::optional<PixelPillowRules::Pillow> PixelPillowRules::drop()
{
    if (m_phase == PixelPhase::over)
        return std::nullopt;
    m_phase = PixelPhase::playing;

    const Pillow below = top();
    if (std::abs(m_moving.x - below.x) <= snap && m_moving.width <= below.width + 0.001)
        m_moving.x = below.x;
    const double left = std::max(below.x, m_moving.x);
    const double right = std::min(below.x + below.width, m_moving.x + m_moving.width);
    const double overlap = right - left;
    if (overlap < minWidth) {
        m_falling = m_moving;
        m_phase = PixelPhase::over;
        return std::nullopt;
    }

    if (overlap >= m_moving.width - 0.001)
        m_falling.reset();
    else if (m_moving.x < below.x)
        m_falling = Pillow{m_moving.x, below.x - m_moving.x, m_moving.color};
    else
        m_falling =
            Pillow{below.x + below.width, (m_moving.x + m_moving.width) - (below.x + below.width), m_moving.color};

    const qint64 placedBefore = m_tower.size();
    const Pillow placed{left, overlap, m_moving.color};
    m_tower.append(placed);
    const bool fromRight = placedBefore % 2 == 0;
    m_moving = Pillow{fromRight ? PixelGame::width - overlap : 0, overlap, (placedBefore + 1) % palette};
    m_heading = fromRight ? -1 : 1;
    return placed;
}

} // namespace palvine
