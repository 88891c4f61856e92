#include "PalvineModels/PixelGames/PixelDucklingRules.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

using Rules = PixelDucklingRules;
using Cell = Rules::Cell;
using Direction = Rules::Direction;

QList<Cell> trailOf(qsizetype length)
{
    QList<Cell> trail;
    for (qsizetype i = 0; i < length; ++i)
        trail.append(Cell{i % 18, 21 - i / 18});
    return trail;
}

} // namespace

TEST(PixelDucklingRules, IntervalFollowsTheScore)
{
    const std::pair<qsizetype, qint64> table[] = {{0, 9},  {3, 9},  {4, 8},  {8, 7}, {15, 6},
                                                  {16, 5}, {19, 5}, {20, 5}, {40, 5}};
    for (const auto& [score, interval] : table) {
        Rules rules(1);
        rules.arrange(Cell{0, 0}, Direction::right, trailOf(score), Cell{10, 0});
        EXPECT_EQ(rules.score(), score);
        EXPECT_EQ(rules.interval(), interval) << score;
    }
}

TEST(PixelDucklingRules, MovesOnMultiplesOfTheInterval)
{
    Rules rules(1);
    rules.step();
    EXPECT_EQ(rules.ticks(), 0); // waits for the player
    rules.start();
    for (int i = 0; i < 8; ++i)
        rules.step();
    EXPECT_EQ(rules.head(), (Cell{5, 11}));
    rules.step();
    EXPECT_EQ(rules.head(), (Cell{6, 11}));

    // Eating on tick 9 raises the score to 4: the next move comes on tick 16, the next multiple of 8.
    Rules eater(1);
    eater.arrange(Cell{5, 5}, Direction::right, {Cell{4, 5}, Cell{3, 5}, Cell{2, 5}}, Cell{6, 5});
    for (int i = 0; i < 9; ++i)
        eater.step();
    EXPECT_EQ(eater.score(), 4);
    for (int i = 9; i < 15; ++i)
        eater.step();
    EXPECT_EQ(eater.head(), (Cell{6, 5}));
    eater.step();
    EXPECT_EQ(eater.ticks(), 16);
    EXPECT_EQ(eater.head(), (Cell{7, 5}));
}

TEST(PixelDucklingRules, ReachesTheFirstCookieOnTheSeventhMove)
{
    const quint64 seed = 12345;
    Rules rules(seed);
    rules.start();
    for (int i = 0; i < 6; ++i)
        rules.advance();
    EXPECT_EQ(rules.score(), 0);
    EXPECT_EQ(rules.cookie(), (Cell{12, 11}));
    rules.advance();
    EXPECT_EQ(rules.head(), (Cell{12, 11}));
    EXPECT_EQ(rules.trail(), QList<Cell>{(Cell{11, 11})});

    // The new cookie is the free cell at index next() mod count, counted row by row.
    QList<Cell> free;
    for (qint64 row = 0; row < Rules::rows; ++row) {
        for (qint64 col = 0; col < Rules::cols; ++col) {
            if (Cell{col, row} != Cell{12, 11} && Cell{col, row} != Cell{11, 11})
                free.append(Cell{col, row});
        }
    }
    PixelRandom random{seed};
    EXPECT_EQ(rules.cookie(), free[qsizetype(random.next() % quint64(free.size()))]);
}

TEST(PixelDucklingRules, Turns)
{
    Rules first(1);
    first.turn(Direction::left);
    EXPECT_EQ(first.phase(), PixelPhase::playing);
    EXPECT_EQ(first.direction(), Direction::right);

    Rules starting(1);
    starting.turn(Direction::up);
    EXPECT_EQ(starting.direction(), Direction::up);
    EXPECT_TRUE(starting.queued().isEmpty());

    Rules rules(1);
    rules.start();
    rules.turn(Direction::right); // same as heading: dropped
    rules.turn(Direction::up);
    rules.turn(Direction::down); // reverse of the newest queued turn: dropped
    EXPECT_EQ(rules.queued(), QList<Direction>{Direction::up});
    rules.turn(Direction::left);
    rules.turn(Direction::down); // the queue is full
    EXPECT_EQ(rules.queued(), (QList<Direction>{Direction::up, Direction::left}));
    rules.advance();
    EXPECT_EQ(rules.head(), (Cell{5, 10}));
    rules.advance();
    EXPECT_EQ(rules.head(), (Cell{4, 10}));
    EXPECT_EQ(rules.direction(), Direction::left);
}

TEST(PixelDucklingRules, EndsAndSurvivesAsTheRulesSay)
{
    struct Case {
        const char* name;
        Cell head;
        Direction direction;
        QList<Cell> trail;
        Cell cookie;
        bool over;
    };
    const Case cases[] = {
        {"up from row 0", {3, 0}, Direction::up, {}, {9, 9}, true},
        {"right from column 17", {17, 4}, Direction::right, {}, {9, 9}, true},
        {"left from column 0", {0, 4}, Direction::left, {}, {9, 9}, true},
        {"down from row 21", {4, 21}, Direction::down, {}, {9, 9}, true},
        {"into the leaving duckling", {5, 5}, Direction::down, {{6, 5}, {6, 6}, {5, 6}}, {9, 9}, false},
        {"into the last duckling while eating", {5, 5}, Direction::down, {{6, 5}, {6, 6}, {5, 6}}, {5, 6}, true},
        {"into a middle duckling", {5, 5}, Direction::right, {{5, 4}, {6, 4}, {6, 5}, {6, 6}}, {9, 9}, true},
    };
    for (const Case& c : cases) {
        Rules rules(1);
        rules.arrange(c.head, c.direction, c.trail, c.cookie);
        rules.advance();
        EXPECT_EQ(rules.phase() == PixelPhase::over, c.over) << c.name;
        if (c.over) {
            EXPECT_EQ(rules.head(), c.head) << c.name;
        }
    }
}

TEST(PixelDucklingRules, FullGridEndsTheGame)
{
    QList<Cell> trail;
    for (qint64 row = 0; row < Rules::rows; ++row) {
        for (qint64 col = 0; col < Rules::cols; ++col) {
            if (row != 0 || col > 1)
                trail.append(Cell{col, row});
        }
    }
    Rules rules(1);
    rules.arrange(Cell{0, 0}, Direction::right, trail, Cell{1, 0});
    rules.advance();
    EXPECT_EQ(rules.phase(), PixelPhase::over);
    EXPECT_EQ(rules.score(), 395);
}

TEST(PixelDucklingRules, SameSeedPlacesTheSameCookies)
{
    auto cookies = [](quint64 seed) {
        Rules rules(seed);
        QList<Cell> placed;
        for (int i = 0; i < 20; ++i) {
            const Cell target = rules.cookie();
            // Put the duck next to the cookie, on the side away from the grid edge.
            const bool fromLeft = target.col > 0;
            const Cell head = fromLeft ? Cell{target.col - 1, target.row} : Cell{target.col + 1, target.row};
            rules.arrange(head, fromLeft ? Direction::right : Direction::left, {}, target);
            rules.advance();
            placed.append(rules.cookie());
        }
        return placed;
    };
    EXPECT_EQ(cookies(8), cookies(8));
    EXPECT_NE(cookies(8), cookies(9));
}

} // namespace palvine
