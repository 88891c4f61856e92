#include "PalvineModels/PixelGames/PixelPillowRules.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {
using Rules = PixelPillowRules;
using Pillow = Rules::Pillow;
} // namespace

TEST(PixelPillowRules, FirstTickAndFirstDrop)
{
    Rules rules;
    rules.step();
    EXPECT_EQ(rules.phase(), PixelPhase::playing);
    EXPECT_DOUBLE_EQ(rules.moving().x, 2.5);

    Rules dropper;
    const auto placed = dropper.drop();
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, (Pillow{80, 160, 0}));
    EXPECT_EQ(dropper.falling(), (Pillow{0, 80, 0}));
    EXPECT_EQ(dropper.moving(), (Pillow{240, 160, 1}));
    EXPECT_EQ(dropper.heading(), -1);
    EXPECT_EQ(dropper.score(), 1);
    EXPECT_EQ(dropper.top(), *placed);
}

TEST(PixelPillowRules, DropsOntoTheBase)
{
    // The first pillow moves 2.5 points a tick from x 0; the base spans 80 to 320.
    struct Case {
        const char* name;
        int ticks;
        Pillow placed;
        std::optional<Pillow> falling;
    };
    const Case cases[] = {
        {"snaps from 2.5 off", 33, {80, 240, 0}, std::nullopt},
        {"exact", 32, {80, 240, 0}, std::nullopt},
        {"5 off to the right", 34, {85, 235, 0}, Pillow{320, 5, 0}},
        {"5 off to the left", 30, {80, 235, 0}, Pillow{75, 5, 0}},
    };
    for (const Case& c : cases) {
        Rules rules;
        for (int i = 0; i < c.ticks; ++i)
            rules.step();
        const auto placed = rules.drop();
        ASSERT_TRUE(placed) << c.name;
        EXPECT_EQ(*placed, c.placed) << c.name;
        EXPECT_EQ(rules.falling(), c.falling) << c.name;
        EXPECT_EQ(rules.moving(), (Pillow{400 - c.placed.width, c.placed.width, 1})) << c.name;
        EXPECT_EQ(rules.heading(), -1) << c.name;
    }
}

TEST(PixelPillowRules, TooSmallAnOverlapEndsTheGame)
{
    // The second pillow (width 160) starts at x 240 over the first (80 to 240), 2.65 points a tick.
    struct Case {
        int ticks;
        std::optional<double> kept;
    };
    for (const Case& c : {Case{0, std::nullopt}, Case{2, std::nullopt}, Case{3, 3 * 2.65}}) {
        Rules rules;
        rules.drop();
        for (int i = 0; i < c.ticks; ++i)
            rules.step();
        const Pillow moving = rules.moving();
        const auto placed = rules.drop();
        if (c.kept) {
            ASSERT_TRUE(placed);
            EXPECT_NEAR(placed->width, *c.kept, 1e-9);
            EXPECT_EQ(placed->color, 1);
            EXPECT_EQ(rules.moving().x, 0); // the third pillow comes from the left
            EXPECT_EQ(rules.heading(), 1);
            continue;
        }
        EXPECT_FALSE(placed) << c.ticks;
        EXPECT_EQ(rules.phase(), PixelPhase::over);
        EXPECT_EQ(rules.falling(), moving);
        EXPECT_EQ(rules.tower().size(), 1);

        EXPECT_FALSE(rules.drop());
        EXPECT_EQ(rules.falling(), moving);
        rules.step();
        EXPECT_EQ(rules.moving(), moving);
    }
}

TEST(PixelPillowRules, TurnsAtTheEdges)
{
    Rules rules;
    double lastHeading = rules.heading();
    int turns = 0;
    for (int i = 0; i < 400; ++i) {
        rules.step();
        ASSERT_GE(rules.moving().x, 0);
        ASSERT_LE(rules.moving().x, 400 - rules.moving().width);
        if (rules.heading() != lastHeading) {
            ++turns;
            EXPECT_EQ(rules.moving().x, rules.heading() < 0 ? 160 : 0);
            lastHeading = rules.heading();
        }
    }
    EXPECT_GE(turns, 2);
}

TEST(PixelPillowRules, TowerColoursAndSpeed)
{
    Rules rules;
    while (rules.score() < 30) {
        for (int i = 0; i < 1000 && std::abs(rules.moving().x - rules.top().x) > 3; ++i)
            rules.step();
        ASSERT_TRUE(rules.drop()) << "at " << rules.score();
        EXPECT_FALSE(rules.falling());
        const std::pair<qint64, double> speeds[] = {{1, 159}, {23, 357}, {24, 360}, {30, 360}};
        for (const auto& [score, speed] : speeds) {
            if (rules.score() == score) {
                EXPECT_EQ(rules.speed(), speed);
            }
        }
    }
    for (qsizetype k = 0; k < rules.tower().size(); ++k)
        EXPECT_EQ(rules.tower()[k].color, k % 5);
    EXPECT_EQ(Rules::topEdge(0), 370);
    EXPECT_EQ(Rules::topEdge(9), 100);
}

} // namespace palvine
