#include "PalvineModels/Globe/GlobeGeometry.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

using Pin = GlobeGeometry::Pin;
using Cluster = GlobeGeometry::Cluster;
using Rect = GlobeGeometry::Rect;

QStringList ids(const QList<Cluster>& clusters)
{
    QStringList result;
    for (const Cluster& cluster : clusters)
        result.append(cluster.id());
    return result;
}

} // namespace

TEST(GlobeClusters, JoiningDistance)
{
    struct Case {
        double apart;
        int clusters;
    };
    for (const Case& c : {Case{17.9, 1}, Case{18, 2}}) {
        const QList<Pin> pins{Pin(QStringLiteral("a"), 100, 100, 6), Pin(QStringLiteral("b"), 100 + c.apart, 100, 6)};
        const auto result = GlobeGeometry::clusters(pins, 17, 6, std::nullopt, {}, std::nullopt);
        EXPECT_EQ(result.size(), c.clusters) << c.apart;
    }
}

TEST(GlobeClusters, SingleLinkageAndIds)
{
    // b-a and a-c are within reach, b-c is not; keys come out sorted.
    const QList<Pin> pins{Pin(QStringLiteral("b"), 0, 500, 6), Pin(QStringLiteral("a"), 17, 500, 6),
                          Pin(QStringLiteral("c"), 34, 500, 6)};
    const auto result = GlobeGeometry::clusters(pins, 17, 6, std::nullopt, {}, std::nullopt);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0].id(), QStringLiteral("a|b|c"));
    EXPECT_EQ(result[0].radius(), 15);
    EXPECT_DOUBLE_EQ(result[0].x(), 17);

    const QList<Pin> apart{Pin(QStringLiteral("z"), 0, 0, 6), Pin(QStringLiteral("m"), 500, 0, 6),
                           Pin(QStringLiteral("a"), 1000, 0, 6)};
    EXPECT_EQ(ids(GlobeGeometry::clusters(apart, 17, 6, std::nullopt, {}, std::nullopt)),
              (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("z")}));
}

TEST(GlobeClusters, SelectedPinIsLeftOut)
{
    const Pin selected(QStringLiteral("home"), 0, 0, 9);
    const QList<Pin> pins{Pin(QStringLiteral("home"), 300, 300, 6), Pin(QStringLiteral("away"), 600, 600, 6)};
    const auto result = GlobeGeometry::clusters(pins, 17, 6, selected, {}, std::nullopt);
    EXPECT_EQ(ids(result), QStringList{QStringLiteral("away")});
}

TEST(GlobeClusters, ClusterRadius)
{
    const std::pair<int, double> table[] = {{2, 15}, {99, 15}, {100, 17}, {999, 17}, {1000, 20}};
    for (const auto& [count, radius] : table) {
        QList<Pin> pins;
        for (int i = 0; i < count; ++i)
            pins.append(Pin(QString::number(i), 0, 0, 4));
        EXPECT_EQ(Cluster(pins).radius(), radius) << count;
    }
    EXPECT_EQ(Cluster({Pin(QStringLiteral("x"), 0, 0, 7.5)}).radius(), 7.5);
}

TEST(GlobeClusters, KeysOrderByScalarValuesAfterNormalising)
{
    // U+1F600 sorts after U+FF5E by scalar value, though its first UTF-16 unit is smaller.
    EXPECT_TRUE(GlobeGeometry::keyLess(QStringLiteral("\uFF5E"), QString::fromUcs4(U"\U0001F600")));
    // "e" + combining acute equals the precomposed letter once normalised.
    EXPECT_FALSE(GlobeGeometry::keyLess(QStringLiteral("e\u0301"), QStringLiteral("\u00E9")));
    EXPECT_FALSE(GlobeGeometry::keyLess(QStringLiteral("\u00E9"), QStringLiteral("e\u0301")));
    EXPECT_TRUE(GlobeGeometry::keyLess(QStringLiteral("B"), QStringLiteral("a")));
}

TEST(GlobeClusters, Placement)
{
    const Pin pin(QStringLiteral("p"), 20, 20, 9);
    // Protected rectangle: the four side candidates tie at distance 35 and the first one wins.
    const auto moved = GlobeGeometry::clusters({pin}, 17, 6, std::nullopt, {Rect(0, 0, 40, 40)}, std::nullopt);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_DOUBLE_EQ(moved[0].offsetX, -35);
    EXPECT_DOUBLE_EQ(moved[0].offsetY, 0);

    // Bounds: clamped into the view.
    const auto clamped =
        GlobeGeometry::clusters({Pin(QStringLiteral("p"), 5, 50, 9)}, 17, 6, std::nullopt, {}, Rect(0, 0, 300, 200));
    ASSERT_EQ(clamped.size(), 1);
    EXPECT_DOUBLE_EQ(clamped[0].offsetX, 4);
    EXPECT_DOUBLE_EQ(clamped[0].offsetY, 0);
    EXPECT_DOUBLE_EQ(clamped[0].x(), 9);

    // Selected pin: the cluster moves onto the circle around it, in the direction it already lay.
    const Pin selected(QStringLiteral("s"), 100, 100, 10);
    const auto pushed =
        GlobeGeometry::clusters({Pin(QStringLiteral("p"), 110, 100, 9)}, 17, 6, selected, {}, std::nullopt);
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_NEAR(pushed[0].x(), 100 + 10 + 9 + 6, 1e-9);
    EXPECT_NEAR(pushed[0].y(), 100, 1e-9);

    // A free anchor stays put; nowhere free leaves the cluster at its anchor.
    const auto free = GlobeGeometry::clusters({pin}, 17, 6, std::nullopt, {Rect(200, 200, 10, 10)}, std::nullopt);
    EXPECT_EQ(free[0].offsetX, 0);
    const auto stuck = GlobeGeometry::clusters({pin}, 17, 6, std::nullopt, {Rect(0, 0, 40, 40)}, Rect(0, 0, 40, 40));
    EXPECT_EQ(stuck[0].offsetX, 0);
    EXPECT_EQ(stuck[0].offsetY, 0);
}

TEST(GlobeClusters, MergeAfterPlacement)
{
    // Both clusters are clamped into the view onto the same spot, where they merge and are placed again.
    const QList<Pin> pins{Pin(QStringLiteral("a"), -30, 100, 9), Pin(QStringLiteral("b"), 0, 100, 9)};
    const auto merged = GlobeGeometry::clusters(pins, 17, 6, std::nullopt, {}, Rect(0, 0, 300, 200));
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].id(), QStringLiteral("a|b"));
    EXPECT_DOUBLE_EQ(merged[0].anchorX(), -15);
    EXPECT_DOUBLE_EQ(merged[0].x(), 15); // radius 15 now
    EXPECT_DOUBLE_EQ(merged[0].y(), 100);

    // Circles that exactly touch (9 + 9 + 6 apart) stay separate.
    const QList<Pin> touching{Pin(QStringLiteral("a"), 0, 0, 9), Pin(QStringLiteral("b"), 24, 0, 9)};
    EXPECT_EQ(GlobeGeometry::clusters(touching, 17, 6, std::nullopt, {}, std::nullopt).size(), 2);
}

TEST(GlobeClusters, RectOverlaps)
{
    const Rect rect(0, 0, 10, 10);
    EXPECT_FALSE(rect.overlaps(15, 5, 5));
    EXPECT_TRUE(rect.overlaps(14.9, 5, 5));
    EXPECT_TRUE(rect.overlaps(5, 5, 0.1));
}

TEST(GlobeClusters, NoPins)
{
    EXPECT_TRUE(GlobeGeometry::clusters({}, 17, 6, std::nullopt, {}, std::nullopt).isEmpty());
}

} // namespace palvine
