#pragma once

#include "PalvineModels/PixelGames/PixelGame.h"

#include <QHashFunctions>
#include <QList>

namespace palvine {

// The duckling game: steer the mother duck over a grid; every cookie she eats adds a duckling to
// the line behind her. Fully determined by the seed and the player's turns.
class PixelDucklingRules {
public:
    struct Cell {
        qint64 col = 0;
        qint64 row = 0;
        bool operator==(const Cell&) const = default;
    };

    enum class Direction { up, down, left, right };

    static constexpr qint64 cols = 18;
    static constexpr qint64 rows = 22;
    static constexpr double tile = 20;
    static constexpr double originX = 20;
    static constexpr double originY = 60;

    explicit PixelDucklingRules(quint64 seed);

    void start();
    void turn(Direction direction);
    void step();
    // One move of the duck.
    void advance();
    void arrange(Cell head, Direction direction, QList<Cell> trail, Cell cookie);

    qint64 score() const { return m_trail.size(); }
    // Ticks per move.
    qint64 interval() const;

    PixelPhase phase() const { return m_phase; }
    Cell head() const { return m_head; }
    Direction direction() const { return m_direction; }
    const QList<Cell>& trail() const { return m_trail; }
    Cell cookie() const { return m_cookie; }
    qint64 ticks() const { return m_ticks; }
    const QList<Direction>& queued() const { return m_queued; }
    const PixelRandom& random() const { return m_random; }

    static Direction reverse(Direction direction);
    static Cell moved(Cell cell, Direction direction);

private:
    void placeCookie();

    PixelPhase m_phase = PixelPhase::ready;
    Cell m_head{5, 11};
    Direction m_direction = Direction::right;
    QList<Cell> m_trail;
    Cell m_cookie{12, 11};
    qint64 m_ticks = 0;
    QList<Direction> m_queued;
    PixelRandom m_random;
};

inline size_t qHash(const PixelDucklingRules::Cell& cell, size_t seed = 0)
{
    return qHashMulti(seed, cell.col, cell.row);
}

} // namespace palvine
