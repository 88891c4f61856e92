#pragma once

#include "PalvineModels/PixelGames/PixelGame.h"

#include <QList>
#include <optional>

namespace palvine {

// The pillow game: drop the sliding pillow onto the tower; only the part over the pillow below
// stays, and the game ends when too little would stay. No randomness.
class PixelPillowRules {
public:
    struct Pillow {
        double x = 0;
        double width = 0;
        qint64 color = 0;
        bool operator==(const Pillow&) const = default;
    };

    static constexpr double height = 30;
    static constexpr double baseTop = 400;
    static constexpr double baseX = 80;
    static constexpr double baseWidth = 240;
    static constexpr double snap = 3;
    static constexpr qint64 palette = 5;
    static constexpr double minWidth = 6;

    PixelPillowRules() = default;

    void step();
    // The pillow placed on the tower, or nothing when the drop missed or the game is over.
    std::optional<Pillow> drop();

    // The y of the top edge of the tower's pillow at `layer` (0 is the lowest).
    static double topEdge(qint64 layer) { return baseTop - height * (double(layer) + 1); }

    qint64 score() const { return m_tower.size(); }
    double speed() const;
    // The last pillow of the tower, or the base.
    Pillow top() const;

    const QList<Pillow>& tower() const { return m_tower; }
    const Pillow& moving() const { return m_moving; }
    const std::optional<Pillow>& falling() const { return m_falling; }
    double heading() const { return m_heading; }
    PixelPhase phase() const { return m_phase; }

private:
    PixelPhase m_phase = PixelPhase::ready;
    QList<Pillow> m_tower;
    Pillow m_moving{0, 240, 0};
    std::optional<Pillow> m_falling;
    double m_heading = 1;
};

} // namespace palvine
