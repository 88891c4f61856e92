#include "PalvineModels/PixelGames/PixelBalloonRules.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr double tick = 1.0 / 60.0;

// Hit radii are 2 less than the drawn ones, so a graze does not end the game.
constexpr double avatarHitRadius = 22;
constexpr double balloonHitRadius = 19;

double distanceToRect(const QRectF& rect, double x, double y)
{
    const double nearestX = std::clamp(x, rect.x(), rect.x() + rect.width());
    const double nearestY = std::clamp(y, rect.y(), rect.y() + rect.height());
    return std::hypot(x - nearestX, y - nearestY);
}

} // namespace

std::array<QRectF, 4> PixelBalloonRules::Rack::parts() const
{
    return {QRectF(x - 22, -40, postWidth, gapTop + 40), QRectF(x - 32, gapTop - 20, capWidth, capHeight),
            QRectF(x - 22, gapBottom, postWidth, 520 - gapBottom), QRectF(x - 32, gapBottom, capWidth, capHeight)};
}

PixelBalloonRules::PixelBalloonRules(quint64 seed)
{
    m_random.state = seed;
    for (const double x : {460.0, 690.0, 920.0})
        spawnRack(x);
}

double PixelBalloonRules::speed() const
{
    return std::min(120 + 3 * double(m_score), 190.0);
}

double PixelBalloonRules::gap() const
{
    return std::max(176 - 2 * double(m_score), 150.0);
}

void PixelBalloonRules::spawnRack(double x)
{
    const double g = gap();
    const double gapTop = 150 + m_random.unit() * (424 - g - 150);
    m_racks.append(Rack(m_nextID, x, gapTop, gapTop + g));
    m_cookies.append(Cookie(m_nextID, x + 115, 150 + m_random.unit() * 244));
    ++m_nextID;
}

void PixelBalloonRules::flap()
{
    if (m_phase == PixelPhase::over)
        return;
    m_phase = PixelPhase::playing;
    m_velocity = -300;
}

void PixelBalloonRules::place(double y, double velocity)
{
    m_y = y;
    m_velocity = velocity;
}

bool PixelBalloonRules::hits(const Rack& rack) const
{
    for (const QRectF& part : rack.parts()) {
        if (distanceToRect(part, playerX, m_y) < avatarHitRadius ||
            distanceToRect(part, playerX, m_y - balloonLift) < balloonHitRadius)
            return true;
    }
    return false;
}

void PixelBalloonRules::step()
{
    if (m_phase != PixelPhase::playing)
        return;
    ++m_ticks;
    m_velocity = std::min(m_velocity + 15, 520.0);
    m_y += m_velocity * tick;
    if (m_y < 99) {
        m_y = 99;
        m_velocity = std::max(m_velocity, 0.0);
    }

    const double dx = speed() * tick;
    for (Rack& rack : m_racks) {
        rack.x -= dx;
        if (!rack.passed && rack.x + 32 < playerX - avatarRadius) {
            rack.passed = true;
            ++m_score;
        }
    }
    for (Cookie& cookie : m_cookies)
        cookie.x -= dx;
    m_racks.removeIf([](const Rack& rack) { return rack.x < -64; });
    m_cookies.removeIf([](const Cookie& cookie) { return cookie.x < -20; });
    if (!m_racks.isEmpty() && m_racks.last().x < 230)
        spawnRack(m_racks.last().x + 230);

    for (Cookie& cookie : m_cookies) {
        if (cookie.taken)
            continue;
        if (std::hypot(cookie.x - playerX, cookie.y - m_y) < 33 ||
            std::hypot(cookie.x - playerX, cookie.y - (m_y - balloonLift)) < 30) {
            cookie.taken = true;
            ++m_cookiesTaken;
        }
    }

    const bool grounded = m_y + avatarRadius >= groundTop;
    if (grounded || std::any_of(m_racks.cbegin(), m_racks.cend(), [this](const Rack& rack) { return hits(rack); })) {
        m_y = std::min(m_y, 440.0);
        m_phase = PixelPhase::over;
    }
}

} // namespace palvine
