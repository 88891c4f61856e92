#include "PalvineKit/ViewKit/NativeCardWallPacking.h"
#include "PalvineKit/ViewKit/NativeWindowPlacement.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using P = NativeCardWallPacking::Placement;
using S = NativeCardWallPacking::Span;

TEST(NativeCardWallPacking, PacksFirstFitThenFillsRows)
{
    const struct {
        int columns;
        QList<S> spans;
        QList<P> expected;
        int rows;
    } cases[] = {
        {4, {}, {}, 0},
        {4,
         {{2, 2}, {1, 1}, {1, 1}, {2, 1}, {1, 1}},
         {{0, 0, 2, 2}, {2, 0, 1, 1}, {3, 0, 1, 1}, {2, 1, 2, 1}, {0, 2, 4, 1}},
         3},
        {3, {{2, 1}, {2, 1}, {1, 1}}, {{0, 0, 2, 1}, {0, 1, 3, 1}, {2, 0, 1, 1}}, 2},
        {3, {{1, 1}, {1, 1}}, {{0, 0, 2, 1}, {2, 0, 1, 1}}, 1},
        {3, {{0, 0}, {9, 1}}, {{0, 0, 3, 1}, {0, 1, 3, 1}}, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto placements = NativeCardWallPacking::pack(cases[i].spans, cases[i].columns);
        EXPECT_EQ(placements, cases[i].expected) << i;
        EXPECT_EQ(NativeCardWallPacking::rowCount(placements), cases[i].rows) << i;
    }
}

TEST(NativeCardWallPacking, ColumnsFollowTheWidth)
{
    EXPECT_EQ(NativeCardWallPacking::columns(500, 160, 14), 3);
    EXPECT_EQ(NativeCardWallPacking::columns(1400, 160, 14), 6);
    EXPECT_EQ(NativeCardWallPacking::columns(900, 160, 14), 5);
}

TEST(NativeWindowPlacement, ClampAndSnap)
{
    const QRectF screen(0, 0, 1000, 800);
    EXPECT_EQ(NativeWindowPlacement::clamp({100, 100, 300, 200}, screen, {400, 300}), QRectF(100, 0, 400, 300));
    EXPECT_EQ(NativeWindowPlacement::clamp({900, 700, 300, 200}, screen, {0, 0}), QRectF(700, 600, 300, 200));
    EXPECT_EQ(NativeWindowPlacement::clamp({5, 5, 10, 10}, QRectF(0, 0, 0, 800), {0, 0}), QRectF(5, 5, 10, 10));
    EXPECT_EQ(NativeWindowPlacement::clamp({-50, 0, 1200, 100}, screen, {0, 0}), QRectF(0, 0, 1000, 100));
    EXPECT_EQ(NativeWindowPlacement::snap({5, 300, 495, 100}, screen, 12), QRectF(0, 300, 495, 100));
    EXPECT_EQ(NativeWindowPlacement::snap({5, 300, 990, 100}, screen, 12), QRectF(10, 300, 990, 100));
}

TEST(NativeWindowPlacement, ScreenChoice)
{
    const QList<QRectF> screens = {{0, 0, 1000, 800}, {1000, 0, 1000, 800}, {3000, 0, 1000, 800}};
    EXPECT_EQ(NativeWindowPlacement::screenFrame({900, 100, 200, 100}, screens, {}), screens[0]);
    EXPECT_EQ(NativeWindowPlacement::screenFrame({2100, 100, 600, 100}, screens, {}), screens[1]);
    EXPECT_EQ(NativeWindowPlacement::screenFrame({2500, 100, 300, 100}, screens, {}), screens[2]);
    EXPECT_EQ(NativeWindowPlacement::screenFrame({2000, 100, 100, 100}, {}, QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    EXPECT_EQ(NativeWindowPlacement::originBelow(std::nullopt, {200, 100}, screens[0], 8), QPointF(776, 676));
    EXPECT_EQ(NativeWindowPlacement::originBelow(QRectF(500, 500, 100, 40), {200, 100}, screens[0], 8),
              QPointF(400, 392));
}

TEST(NativeWindowPlacement, FrameStrings)
{
    EXPECT_EQ(NativeWindowPlacement::string({10, 20, 300, 200}), QStringLiteral("{{10.0, 20.0}, {300.0, 200.0}}"));
    EXPECT_EQ(NativeWindowPlacement::frame(NativeWindowPlacement::string({10, 20.5, 300, 200})),
              QRectF(10, 20.5, 300, 200));
    EXPECT_EQ(NativeWindowPlacement::frame(QStringLiteral("{{1, 2}, {0, 4}}")), std::nullopt);
    EXPECT_EQ(NativeWindowPlacement::frame(QStringLiteral("{{1, 2}, {3}}")), std::nullopt);
    EXPECT_EQ(NativeWindowPlacement::frame(QStringLiteral("x=1e2 y=-5 w=30 h=40")), QRectF(100, -5, 30, 40));
    EXPECT_EQ(NativeWindowPlacement::frame(std::nullopt), std::nullopt);
}

} // namespace
} // namespace palvine
