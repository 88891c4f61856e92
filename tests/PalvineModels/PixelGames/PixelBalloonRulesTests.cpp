#include "PalvineModels/PixelGames/PixelBalloonRules.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

using Rules = PixelBalloonRules;

// The upcoming rack that can still touch the avatar.
const Rules::Rack* nearestRack(const Rules& rules)
{
    for (const auto& rack : rules.racks()) {
        if (rack.x + 54 > Rules::playerX)
            return &rack;
    }
    return nullptr;
}

// Holds the avatar in the middle of the safe band of the nearest rack for one tick.
void stepInGap(Rules& rules)
{
    const auto* rack = nearestRack(rules);
    const double y = rack ? (rack->gapTop + 93 + rack->gapBottom - 22) / 2 : 250;
    rules.place(y, -15); // gravity brings the speed back to 0, so y stays put
    rules.step();
}

} // namespace

TEST(PixelBalloonRules, NewGame)
{
    const Rules rules(99);
    ASSERT_EQ(rules.racks().size(), 3);
    const double xs[] = {460, 690, 920};
    for (int i = 0; i < 3; ++i) {
        const auto& rack = rules.racks()[i];
        EXPECT_EQ(rack.id, i);
        EXPECT_EQ(rack.x, xs[i]);
        EXPECT_DOUBLE_EQ(rack.gapBottom - rack.gapTop, 176);
        EXPECT_GE(rack.gapTop, 150);
        EXPECT_LT(rack.gapTop, 248);
        EXPECT_FALSE(rack.passed);
        EXPECT_EQ(rules.cookies()[i].x, xs[i] + 115);
        EXPECT_EQ(rules.cookies()[i].id, i);
    }
    EXPECT_EQ(rules.nextID(), 3);
    EXPECT_EQ(rules.phase(), PixelPhase::ready);

    PixelRandom random{99};
    for (int i = 0; i < 6; ++i)
        random.next();
    EXPECT_EQ(rules.random().state, random.state);

    const auto parts = rules.racks()[0].parts();
    const double top = rules.racks()[0].gapTop;
    const double bottom = rules.racks()[0].gapBottom;
    EXPECT_EQ(parts[0], QRectF(438, -40, 44, top + 40));
    EXPECT_EQ(parts[1], QRectF(428, top - 20, 64, 20));
    EXPECT_EQ(parts[2], QRectF(438, bottom, 44, 520 - bottom));
    EXPECT_EQ(parts[3], QRectF(428, bottom, 64, 20));
}

TEST(PixelBalloonRules, FallsAfterOneFlapAndEndsOnTheGround)
{
    Rules rules(1);
    rules.step();
    EXPECT_EQ(rules.ticks(), 0); // nothing moves before the first flap
    rules.flap();
    EXPECT_EQ(rules.phase(), PixelPhase::playing);
    rules.step();
    EXPECT_EQ(rules.velocity(), -285);
    EXPECT_DOUBLE_EQ(rules.y(), 250 - 285.0 / 60);

    while (rules.phase() == PixelPhase::playing && rules.ticks() < 1000)
        rules.step();
    EXPECT_EQ(rules.phase(), PixelPhase::over);
    EXPECT_EQ(rules.y(), 440);
    const qint64 endTick = rules.ticks();
    rules.flap();
    EXPECT_EQ(rules.velocity(), std::min(-300.0 + 15 * double(endTick), 520.0)); // unchanged by the flap
    rules.step();
    EXPECT_EQ(rules.ticks(), endTick);
}

TEST(PixelBalloonRules, CeilingStopsTheRise)
{
    Rules rules(1);
    rules.flap();
    rules.place(100, -300);
    rules.step();
    EXPECT_EQ(rules.y(), 99);
    EXPECT_EQ(rules.velocity(), 0);
}

TEST(PixelBalloonRules, SameSeedAndFlapsReplayTheSameGame)
{
    auto play = [](quint64 seed) {
        Rules rules(seed);
        rules.flap();
        while (rules.phase() == PixelPhase::playing && rules.ticks() < 5000) {
            if (rules.ticks() % 22 == 0)
                rules.flap();
            rules.step();
        }
        return rules;
    };
    const Rules a = play(5);
    const Rules b = play(5);
    EXPECT_EQ(a.racks(), b.racks());
    EXPECT_EQ(a.cookies(), b.cookies());
    EXPECT_EQ(a.score(), b.score());
    EXPECT_EQ(a.ticks(), b.ticks());
    EXPECT_NE(Rules(5).racks(), Rules(6).racks());
}

TEST(PixelBalloonRules, ScoreSpeedGapAndRackSpacing)
{
    Rules rules(2024);
    rules.flap();
    struct Expected {
        qint64 score;
        double speed;
        double gap;
    };
    const Expected table[] = {{0, 120, 176},  {10, 150, 156}, {13, 159, 150},
                              {23, 189, 150}, {24, 190, 150}, {30, 190, 150}};
    qint64 lastScore = 0;
    while (rules.score() < 30) {
        ASSERT_EQ(rules.phase(), PixelPhase::playing) << "at score " << rules.score();
        const auto before = rules.racks();
        const double speed = rules.speed();
        stepInGap(rules);
        if (rules.score() != lastScore) {
            // The rack just passed had its right cap edge cross x 92 (centre below 60).
            ASSERT_EQ(rules.score(), lastScore + 1);
            lastScore = rules.score();
        }
        for (const auto& rack : rules.racks()) {
            EXPECT_GE(rack.x, -64);
            if (rack.passed)
                EXPECT_LT(rack.x, 60);
            else
                EXPECT_GE(rack.x, 60);
        }
        for (const auto& cookie : rules.cookies())
            EXPECT_GE(cookie.x, -20);
        for (qsizetype i = 1; i < rules.racks().size(); ++i)
            EXPECT_NEAR(rules.racks()[i].x - rules.racks()[i - 1].x, 230, 1e-9);
        if (!before.isEmpty() && !rules.racks().isEmpty() && before.first().id == rules.racks().first().id) {
            EXPECT_NEAR(before.first().x - rules.racks().first().x, speed / 60, 1e-9);
        }
        for (const auto& row : table) {
            if (row.score == rules.score()) {
                EXPECT_EQ(rules.speed(), row.speed);
                EXPECT_EQ(rules.gap(), row.gap);
            }
        }
    }
    // Racks spawned late have the narrowest gap.
    EXPECT_DOUBLE_EQ(rules.racks().last().gapBottom - rules.racks().last().gapTop, 150);
}

TEST(PixelBalloonRules, BalloonAloneCollectsACookieOnce)
{
    Rules rules(77);
    rules.flap();
    const auto target = rules.cookies().first();
    ASSERT_LT(target.y, 380);
    while (rules.cookies().first().x - rules.speed() / 60 > Rules::playerX + 1)
        stepInGap(rules);
    // Balloon centre 25 above the cookie; the avatar 49 below it, out of its reach.
    const double y = rules.cookies().first().y + 49;
    for (int i = 0; i < 5; ++i) {
        rules.place(y, -15);
        rules.step();
        ASSERT_EQ(rules.phase(), PixelPhase::playing);
    }
    EXPECT_TRUE(rules.cookies().first().taken);
    EXPECT_EQ(rules.cookiesTaken(), 1);
}

TEST(PixelBalloonRules, HitRadiusIsTwoBelowTheDrawnRadius)
{
    struct Case {
        double distance;
        bool ends;
    };
    for (const Case& c : {Case{21, true}, Case{23, false}}) {
        Rules rules(3);
        rules.flap();
        // Bring the first rack right under the avatar, so its lower cap is straight below.
        while (rules.racks().first().x - rules.speed() / 60 > Rules::playerX + 10)
            stepInGap(rules);
        rules.place(rules.racks().first().gapBottom - c.distance, -15);
        rules.step();
        EXPECT_EQ(rules.phase() == PixelPhase::over, c.ends) << c.distance;
    }
}

} // namespace palvine
