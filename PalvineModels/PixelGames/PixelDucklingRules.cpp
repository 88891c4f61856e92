#include "PalvineModels/PixelGames/PixelDucklingRules.h"

namespace palvine {

PixelDucklingRules::PixelDucklingRules(quint64 seed)
{
    m_random.state = seed;
}

PixelDucklingRules::Direction PixelDucklingRules::reverse(Direction direction)
{
    switch (direction) {
    case Direction::up:
        return Direction::down;
    case Direction::down:
        return Direction::up;
    case Direction::left:
        return Direction::right;
    case Direction::right:
        return Direction::left;
    }
    return direction;
}

PixelDucklingRules::Cell PixelDucklingRules::moved(Cell cell, Direction direction)
{
    switch (direction) {
    case Direction::up:
        return {cell.col, cell.row - 1};
    case Direction::down:
        return {cell.col, cell.row + 1};
    case Direction::left:
        return {cell.col - 1, cell.row};
    case Direction::right:
        return {cell.col + 1, cell.row};
    }
    return cell;
}

qint64 PixelDucklingRules::interval() const
{
    const qint64 current = score();
    return current < 20 ? 9 - current / 4 : 5;
}

void PixelDucklingRules::start()
{
    if (m_phase == PixelPhase::ready)
        m_phase = PixelPhase::playing;
}

void PixelDucklingRules::turn(Direction direction)
{
    switch (m_phase) {
    case PixelPhase::over:
        return;
    case PixelPhase::ready:
        m_phase = PixelPhase::playing;
        if (direction != reverse(m_direction))
            m_direction = direction;
        return;
    case PixelPhase::playing: {
        const Direction last = m_queued.isEmpty() ? m_direction : m_queued.last();
        if (direction == last || direction == reverse(last) || m_queued.size() >= 2)
            return;
        m_queued.append(direction);
        return;
    }
    }
}

void PixelDucklingRules::step()
{
    if (m_phase != PixelPhase::playing)
        return;
    ++m_ticks;
    if (m_ticks % interval() == 0)
        advance();
}

void PixelDucklingRules::advance()
{
    if (m_phase != PixelPhase::playing)
        return;
    if (!m_queued.isEmpty())
        m_direction = m_queued.takeFirst();
    const Cell next = moved(m_head, m_direction);
    if (next.col < 0 || next.col >= cols || next.row < 0 || next.row >= rows) {
        m_phase = PixelPhase::over;
        return;
    }
    const bool eating = next == m_cookie;
    // The last duckling moves away in this same move unless the trail grows.
    const qsizetype reachable = eating ? m_trail.size() : m_trail.size() - 1;
    for (qsizetype i = 0; i < reachable; ++i) {
        if (m_trail[i] == next) {
            m_phase = PixelPhase::over;
            return;
        }
    }
    m_trail.prepend(m_head);
    m_head = next;
    if (eating)
        placeCookie();
    else
        m_trail.removeLast();
}

void PixelDucklingRules::placeCookie()
{
    QList<Cell> free;
    for (qint64 row = 0; row < rows; ++row) {
        for (qint64 col = 0; col < cols; ++col) {
            const Cell cell{col, row};
            if (cell != m_head && !m_trail.contains(cell))
                free.append(cell);
        }
    }
    if (free.isEmpty()) {
        m_phase = PixelPhase::over;
        return;
    }
    m_cookie = free[qsizetype(m_random.next() % quint64(free.size()))];
}

void PixelDucklingRules::arrange(Cell head, Direction direction, QList<Cell> trail, Cell cookie)
{
    m_head = head;
    m_direction = direction;
    m_trail = std::move(trail);
    m_cookie = cookie;
    m_queued.clear();
    m_phase = PixelPhase::playing;
}

} // namespace palvine
