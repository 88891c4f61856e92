#include "PalvineModels/Globe/GlobeGeometry.h"
#include "PalvineModels/Globe/GlobeHomeRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace palvine {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

void expectVector(const GlobeVector& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}

void expectCoordinate(const GlobeCoordinate& c, double latitude, double longitude)
{
    EXPECT_NEAR(c.latitude, latitude, 1e-9);
    EXPECT_NEAR(c.longitude, longitude, 1e-9);
}

} // namespace

TEST(GlobeCoordinate, Validity)
{
    const std::pair<GlobeCoordinate, bool> table[] = {
        {{90, 180}, true}, {{-90, -180}, true}, {{0, 0}, true},    {{90.0001, 0}, false}, {{0, 180.5}, false},
        {{nan, 0}, false}, {{0, nan}, false},   {{inf, 0}, false}, {{0, -inf}, false},
    };
    for (const auto& [coordinate, valid] : table)
        EXPECT_EQ(coordinate.isValid(), valid) << coordinate.latitude << ", " << coordinate.longitude;
}

TEST(GlobeRotation, CentredTakesTheShortWay)
{
    struct Case {
        double from;
        double to;
        double expected;
    };
    const Case cases[] = {{170, -170, 190}, {-170, 170, -190}, {0, 180, 180},
                          {0, -180, -180},  {720, 10, 730},    {10, 20, 20}};
    for (const Case& c : cases) {
        const GlobeRotation rotated = GlobeRotation(12, c.from).centered(GlobeCoordinate(-33, c.to));
        EXPECT_EQ(rotated.longitude, c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(rotated.latitude, -33);
    }
}

TEST(GlobeGeometry, Projection)
{
    const GlobeRotation zero(0, 0);
    expectVector(GlobeGeometry::project({0, 90}, zero), 1, 0, 0);
    expectVector(GlobeGeometry::project({90, 0}, zero), 0, -1, 0);
    expectVector(GlobeGeometry::project({0, 180}, zero), 0, 0, -1);
    for (const GlobeRotation rotation : {GlobeRotation(35, 139), GlobeRotation(-60, -20), GlobeRotation(89, 400)})
        expectVector(GlobeGeometry::project({rotation.latitude, rotation.longitude}, rotation), 0, 0, 1);
}

TEST(GlobeVector, VisibilityAndNormalising)
{
    EXPECT_TRUE(GlobeVector(0, 0, -0.0000000005).visible());
    EXPECT_FALSE(GlobeVector(0, 0, -0.000000002).visible());
    EXPECT_EQ(GlobeVector(3, 0, 4).normalized(), GlobeVector(0.6, 0, 0.8));
    EXPECT_EQ(GlobeVector(1e-13, 0, 0).normalized(), GlobeVector(1e-13, 0, 0));
}

TEST(GlobeGeometry, GreatCircle)
{
    EXPECT_EQ(GlobeGeometry::greatCircle({0, 0}, {0, 90}, 0).size(), 2);
    EXPECT_EQ(GlobeGeometry::greatCircle({0, 0}, {0, 90}, -5).size(), 2);

    const auto quarter = GlobeGeometry::greatCircle({0, 0}, {0, 90}, 2);
    ASSERT_EQ(quarter.size(), 3);
    expectCoordinate(quarter[0], 0, 0);
    expectCoordinate(quarter[1], 0, 45);
    expectCoordinate(quarter[2], 0, 90);

    const GlobeCoordinate same(12.5, 190);
    EXPECT_EQ(GlobeGeometry::greatCircle(same, same, 3), QList<GlobeCoordinate>(4, same));

    const auto wrapped = GlobeGeometry::greatCircle({10, 190}, {20, 30}, 4);
    expectCoordinate(wrapped.first(), 10, -170);

    // Antipodes: half a great circle through the auxiliary direction, here the north pole side of (0, 90).
    const auto half = GlobeGeometry::greatCircle({0, 0}, {0, 180}, 2);
    ASSERT_EQ(half.size(), 3);
    expectCoordinate(half[1], 0, 90);
    EXPECT_NEAR(std::abs(half[2].longitude), 180, 1e-9);

    // A wild step count is bounded instead of exhausting memory.
    EXPECT_EQ(GlobeGeometry::greatCircle({0, 0}, {0, 1}, std::numeric_limits<int>::max()).size(),
              GlobeGeometry::maxGreatCircleSteps + 1);
}

TEST(GlobeGeometry, ClippedRing)
{
    const GlobeRotation front(0, 0);
    EXPECT_TRUE(GlobeGeometry::clippedRing({{0, 0}, {10, 10}}, front).isEmpty());
    EXPECT_TRUE(GlobeGeometry::clippedRing({{0, 170}, {10, 175}, {-10, 175}}, front).isEmpty());

    const GlobeRing near{{0, 0}, {10, 10}, {-10, 10}};
    const auto whole = GlobeGeometry::clippedRing(near, front);
    ASSERT_EQ(whole.size(), 1);
    ASSERT_EQ(whole[0].size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(whole[0][i], GlobeGeometry::project(near[i], front));

    // A band across the right-hand horizon, clockwise on a map like every outer ring: two crossings,
    // the rim part filled every 2 degrees or less.
    const GlobeRing band{{40, 60}, {40, 120}, {-40, 120}, {-40, 60}};
    const auto clipped = GlobeGeometry::clippedRing(band, front);
    ASSERT_EQ(clipped.size(), 1);
    const auto& polygon = clipped[0];
    int rimPoints = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        EXPECT_TRUE(polygon[i].visible());
        if (polygon[i].z == 0) {
            ++rimPoints;
            EXPECT_NEAR(std::hypot(polygon[i].x, polygon[i].y), 1, 1e-12);
            const auto& next = polygon[(i + 1) % polygon.size()];
            if (next.z == 0) {
                EXPECT_LE(std::abs(std::atan2(next.y, next.x) - std::atan2(polygon[i].y, polygon[i].x)),
                          2 * 0.017453292519943295 + 1e-12);
            }
        }
    }
    EXPECT_GE(rimPoints, 40); // 80 degrees of rim

    // A "C" open towards the viewer, its back beyond the horizon: four crossings, two lobes.
    const GlobeRing letterC{{-30, 80}, {-30, 100}, {30, 100}, {30, 80}, {50, 80}, {50, 120}, {-50, 120}, {-50, 80}};
    const auto lobes = GlobeGeometry::clippedRing(letterC, front);
    ASSERT_EQ(lobes.size(), 2);
    for (const auto& lobe : lobes) {
        for (const GlobeVector& point : lobe)
            EXPECT_GT(std::abs(point.y), std::sin(29 * 0.017453292519943295)); // nothing of the C's opening
    }
}

TEST(GlobeHomeRegion, Lookup)
{
    expectCoordinate(*GlobeHomeRegion::coordinate(QStringLiteral("us")), 39, -98);
    expectCoordinate(*GlobeHomeRegion::coordinate(QStringLiteral("US")), 39, -98);
    expectCoordinate(*GlobeHomeRegion::coordinate(QStringLiteral("Nz")), -41, 174);
    EXPECT_FALSE(GlobeHomeRegion::coordinate(QStringLiteral("XX")));
    EXPECT_FALSE(GlobeHomeRegion::coordinate(QString()));
    EXPECT_FALSE(GlobeHomeRegion::coordinate(std::nullopt));
}

} // namespace palvine
