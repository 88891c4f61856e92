#include "PalvineModels/Board/NativeBoardGeometry.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

using G = NativeBoardGeometry;
const QSizeF board(420, 360);

JSONValue at(const char* json)
{
    return JSONValue::decode(json);
}

void expectRect(const QRectF& actual, double x, double y, double w, double h)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
    EXPECT_NEAR(actual.width(), w, 1e-9);
    EXPECT_NEAR(actual.height(), h, 1e-9);
}

TEST(NativeBoardGeometry, TileScaleFollowsTheBoardsFit)
{
    EXPECT_DOUBLE_EQ(G::tileScale(board, 1), 1);
    EXPECT_DOUBLE_EQ(G::tileScale({840, 720}, 1), 2);
    EXPECT_DOUBLE_EQ(G::tileScale({2000, 2000}, 1), 2);
    EXPECT_DOUBLE_EQ(G::tileScale({10, 10}, 1), 0.1);
    EXPECT_DOUBLE_EQ(G::tileScale(board, 0.2), 0.5);
}

TEST(NativeBoardGeometry, TileBoundsReadThePlacement)
{
    expectRect(G::tileBounds(JSONValue(), board), 8, 8, 112, 140);
    expectRect(G::tileBounds(at(R"({"x": 0.5, "y": 0.5})"), board), 154, 110, 112, 140);
    expectRect(G::tileBounds(at(R"({"x": 0.5, "y": 0.5, "rot": 90})"), board), 140, 124, 140, 112);
    expectRect(G::tileBounds(at(R"({"x": 0.5, "y": 0.5, "scale": "big"})"), board), 182, 145, 56, 70);
    expectRect(G::tileBounds(at(R"({"x": 0.5, "y": 0.5, "scale": null, "rot": "90"})"), board), 154, 110, 112, 140);
}

TEST(NativeBoardGeometry, FirstStringSagsTowardsTheMiddle)
{
    const QPointF middle = G::firstStringCenter(1, board);
    EXPECT_DOUBLE_EQ(middle.x(), 0.5);
    EXPECT_NEAR(middle.y(), 0.44777, 1e-4);
    EXPECT_NEAR(G::firstStringCenter(0, board).y(), 0.42555, 1e-4);
    EXPECT_DOUBLE_EQ(G::firstStringCenter(0, board).y(), G::firstStringCenter(2, board).y());
}

TEST(NativeBoardGeometry, AutomaticPlacementFindsTheClearestFreeSpot)
{
    const JSONValue empty = G::automaticPlacement({}, board, 0);
    EXPECT_DOUBLE_EQ(empty["x"].number(), 11.0 / 24);
    EXPECT_DOUBLE_EQ(empty["y"].number(), 0.5);
    EXPECT_EQ(empty["rot"], JSONValue(0));
    EXPECT_EQ(empty["scale"], JSONValue(1));

    const JSONValue item(JSONValue::Object{{"at", at(R"({"x": 0.5, "y": 0.5})")}});
    const JSONValue beside = G::automaticPlacement({item}, {840, 720}, 0);
    EXPECT_NEAR(beside["x"].number(), 5.0 / 24, 1e-12);
    EXPECT_NEAR(beside["y"].number(), 5.0 / 24, 1e-12);
    EXPECT_NO_THROW(G::automaticPlacement({}, board, std::nan("")).data());
}

TEST(NativeBoardGeometry, ContainedCenterAndDragStayOnTheBoard)
{
    EXPECT_EQ(G::containedCenter({0, 0}, board, 50), QPointF(58, 58));
    EXPECT_EQ(G::containedCenter({0, 0}, board, -20), QPointF(0, 0));
    for (const QPointF p : {QPointF(0, 0), QPointF(1, 1), QPointF(0.3, 0.9)})
        EXPECT_EQ(G::containedCenter(p, {100, 100}, 60), QPointF(50, 50));

    EXPECT_EQ(G::drag({0.4, 0.4}, {100, 100}, {0, 360}), QPointF(0.4, 0.4));
    EXPECT_EQ(G::drag({0.5, 0.5}, {-1000, 1000}, board), QPointF(0, 1));
    EXPECT_EQ(G::drag({0.5, 0.5}, {42, -36}, board), QPointF(0.6, 0.4));
}

TEST(NativeBoardGeometry, HangingAvoidsControlsAndTheSubject)
{
    const QRectF view(0, 0, 800, 600);
    EXPECT_FALSE(G::hanging(40, view, {}, std::nullopt, std::nullopt));
    EXPECT_FALSE(G::hanging(700, view, {}, std::nullopt, std::nullopt));
    EXPECT_EQ(G::hanging(100, view, {}, std::nullopt, QPointF(-50, 550)), QRectF(0, 500, 100, 100));
    // The preferred spot and the first default one are taken: the next default wins.
    EXPECT_EQ(G::hanging(100, view, {QRectF(0, 450, 200, 150)}, QRectF(600, 200, 200, 200), QPointF(0, 500)),
              QRectF(12, 12, 100, 100));
    EXPECT_FALSE(G::hanging(100, view, {QRectF(0, 0, 800, 300)}, QRectF(0, 300, 800, 300), std::nullopt));
}

} // namespace

} // namespace palvine
