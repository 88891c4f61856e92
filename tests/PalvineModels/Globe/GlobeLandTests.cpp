#include "PalvineModels/Globe/GlobeGeometry.h"
#include "PalvineModels/Globe/GlobeLand.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

// Even-odd test of the view's centre against the drawn polygons.
bool centreIsLand(const GlobeRotation& rotation)
{
    bool inside = false;
    for (const GlobeRing& ring : GlobeLand::rings()) {
        for (const auto& polygon : GlobeGeometry::clippedRing(ring, rotation)) {
            for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
                const GlobeVector& a = polygon[i];
                const GlobeVector& b = polygon[j];
                if ((a.y > 0) != (b.y > 0) && 0 < (b.x - a.x) * (0 - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
        }
    }
    return inside;
}

double drawnArea(const GlobeRotation& rotation)
{
    double total = 0;
    for (const GlobeRing& ring : GlobeLand::rings()) {
        for (const auto& polygon : GlobeGeometry::clippedRing(ring, rotation)) {
            double area = 0;
            for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
            total += std::abs(area) / 2;
        }
    }
    return total;
}

} // namespace

TEST(GlobeLand, ResourceLoadsAsLand)
{
    const auto& rings = GlobeLand::rings();
    ASSERT_GT(rings.size(), 50);
    for (const GlobeRing& ring : rings) {
        for (const GlobeCoordinate& point : ring)
            ASSERT_TRUE(point.isValid());
    }

    struct Place {
        const char* name;
        double latitude;
        double longitude;
        bool land;
    };
    const Place places[] = {
        {"middle of Africa", 5, 20, true}, {"middle of the Pacific", 0, -150, false},
        {"Brazil", -10, -55, true},        {"middle of the Atlantic", 30, -40, false},
        {"Siberia", 62, 100, true},        {"Indian Ocean", -20, 80, false},
        {"Australia", -25, 134, true},
    };
    for (const Place& place : places)
        EXPECT_EQ(centreIsLand(GlobeRotation(place.latitude, place.longitude)), place.land) << place.name;

    // Rings that cross the horizon close along the right side of the rim: the land drawn on any face
    // stays well below the whole disc (pi).
    for (const GlobeRotation rotation : {GlobeRotation(0, 0), GlobeRotation(0, 60), GlobeRotation(40, -100),
                                         GlobeRotation(-50, 150), GlobeRotation(80, 0), GlobeRotation(-80, 0)})
        EXPECT_LT(drawnArea(rotation), 0.8 * 3.141592653589793) << rotation.latitude << ", " << rotation.longitude;
}

TEST(GlobeLand, DecodingAndDensifying)
{
    const auto rings = GlobeLand::decode(R"({"rings": [
        [[0, 0], [10], [10, 20, 30], [10, 0], [10, 10]],
        [[1, 1], [2, 2]],
        [[179, 0], [-179, 0], [-179, 1]],
        [[0, 0], [400, 0], [0, 1000], [1, 1]]
    ]})");
    ASSERT_EQ(rings.size(), 4);

    // (0,0)->(0,10): 5 points; (0,10)->(10,10): 5; (10,10)->(0,0): 5.
    ASSERT_EQ(rings[0].size(), 15);
    EXPECT_EQ(rings[0][0], GlobeCoordinate(0, 0));
    EXPECT_NEAR(rings[0][1].longitude, 2, 1e-9);
    EXPECT_NEAR(rings[0][5].longitude, 10, 1e-9);

    // Too few points: kept as they are.
    EXPECT_EQ(rings[1], (GlobeRing{{1, 1}, {2, 2}}));

    // Across the date line a segment counts 2 degrees long: one step.
    EXPECT_EQ(rings[2].size(), 1 + 1 + 1);

    // Out-of-range values are skipped like malformed points.
    EXPECT_EQ(rings[3], (GlobeRing{{0, 0}, {1, 1}}));

    EXPECT_TRUE(GlobeLand::decode("not json").isEmpty());
    EXPECT_TRUE(GlobeLand::decode(R"({"outlines": []})").isEmpty());
    EXPECT_TRUE(GlobeLand::decode(R"({"rings": [[["a", 1]]]})").isEmpty());
}

} // namespace palvine
