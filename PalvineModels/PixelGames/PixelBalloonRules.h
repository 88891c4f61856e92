#pragma once

#include "PalvineModels/PixelGames/PixelGame.h"

#include <QList>
#include <QRectF>
#include <array>

namespace palvine {

// The balloon game: flap to rise through the gaps of the racks that scroll in, and collect cookies.
// Fully determined by the seed and the ticks on which the player flaps.
class PixelBalloonRules {
public:
    struct Rack {
        qint64 id = 0;
        double x = 0;
        double gapTop = 0;
        double gapBottom = 0;
        bool passed = false;

        Rack() = default;
        Rack(qint64 id, double x, double gapTop, double gapBottom) : id(id), x(x), gapTop(gapTop), gapBottom(gapBottom)
        {
        }

        // Upper post, upper cap, lower post, lower cap.
        std::array<QRectF, 4> parts() const;
        bool operator==(const Rack&) const = default;
    };

    struct Cookie {
        qint64 id = 0;
        double x = 0;
        double y = 0;
        bool taken = false;

        Cookie() = default;
        Cookie(qint64 id, double x, double y) : id(id), x(x), y(y) {}
        bool operator==(const Cookie&) const = default;
    };

    static constexpr double playerX = 116;
    static constexpr double groundTop = 464;
    static constexpr double avatarRadius = 24;
    static constexpr double balloonLift = 74;
    static constexpr double balloonRadius = 21;
    static constexpr double postWidth = 44;
    static constexpr double capWidth = 64;
    static constexpr double capHeight = 20;
    static constexpr double cookieRadius = 9;

    explicit PixelBalloonRules(quint64 seed);

    void flap();
    void step();
    void place(double y, double velocity);

    double speed() const;
    double gap() const;

    PixelPhase phase() const { return m_phase; }
    double y() const { return m_y; }
    double velocity() const { return m_velocity; }
    const QList<Rack>& racks() const { return m_racks; }
    const QList<Cookie>& cookies() const { return m_cookies; }
    qint64 score() const { return m_score; }
    qint64 cookiesTaken() const { return m_cookiesTaken; }
    qint64 ticks() const { return m_ticks; }
    const PixelRandom& random() const { return m_random; }
    qint64 nextID() const { return m_nextID; }

private:
    void spawnRack(double x);
    bool hits(const Rack& rack) const;

    PixelPhase m_phase = PixelPhase::ready;
    double m_y = 250;
    double m_velocity = 0;
    QList<Rack> m_racks;
    QList<Cookie> m_cookies;
    qint64 m_score = 0;
    qint64 m_cookiesTaken = 0;
    qint64 m_ticks = 0;
    PixelRandom m_random;
    qint64 m_nextID = 0;
};

} // namespace palvine
