#include "PalvineMedia/Gait/WalkGaitSeries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace palvine {
namespace {

TEST(WalkGaitSeries, PairwiseAndSuccessiveSeries)
{
    const QList<WalkGaitPoint> three{{3, 4, 1}, {0, 0, 1}, {1, 1, 1}};
    const QList<WalkGaitPoint> five{{0, 0, 1}, {0, 0, 1}, {1, 1, 1}, {5, 5, 1}, {6, 6, 1}};
    EXPECT_EQ(WalkGaitSeries::scaledDistances(three, five, 1).size(), 3);
    EXPECT_DOUBLE_EQ(WalkGaitSeries::scaledDistances(three, five, 1)[0], 5);
    EXPECT_DOUBLE_EQ(WalkGaitSeries::scaledDistances(three, five, 2)[0], std::sqrt(52.0));
    EXPECT_DOUBLE_EQ(WalkGaitSeries::scaledSquaredDistances(three, five, 2)[0], 52);

    const auto moved = WalkGaitSeries::extrapolatePoints({{10, 20, 0.7f}}, {{8, 20, 0.1f}}, 0.05, 0.1);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0], (WalkGaitPoint{11, 20, 0.7f}));

    EXPECT_TRUE(WalkGaitSeries::frameIntervals({WalkGaitFrame{1.0, {}, {}}}).isEmpty());
    EXPECT_EQ(WalkGaitSeries::frameIntervals({WalkGaitFrame{1.0, {}, {}}, WalkGaitFrame{1.5, {}, {}}}),
              QList<double>{0.5});
    EXPECT_TRUE(WalkGaitSeries::successiveDifferences({}).isEmpty());
    EXPECT_EQ(WalkGaitSeries::successiveDifferences({1, 4, 9}), (QList<double>{3, 5}));

    const QList<TimedWalkGaitStance> timed{{true, 0, 0.4, 2}, {false, 0.5, 0.9, 4}};
    EXPECT_EQ(WalkGaitSeries::stanceSpeeds(timed), (QList<double>{2, 4}));
    EXPECT_EQ(WalkGaitSeries::stanceEnds(WalkGaitSeries::stances(timed)), (QList<double>{0.4, 0.9}));
    EXPECT_EQ(WalkGaitSeries::squaredDeviations({2, 4}, 3), (QList<double>{1, 1}));
    EXPECT_EQ(WalkGaitSeries::scaledTo220({0.5}), QList<double>{110});
}

} // namespace
} // namespace palvine
