#include "PalvineMedia/Touch/TouchMatte.h"
#include "Platform/PlatformError.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace palvine {
namespace {

TEST(TouchMatte, BoundsThresholdAndChecks)
{
    // 4 x 2: one pixel of 50 (transparent) and one of 51 (opaque) at column 2, row 1.
    std::vector<quint8> alpha(8, 0);
    alpha[1] = 50;
    alpha[6] = 51;
    const TouchMatte matte(4, 2, alpha);
    ASSERT_TRUE(matte.bounds());
    EXPECT_EQ(*matte.bounds(), QRectF(0.5, 0.5, 0.25, 0.5));
    EXPECT_FALSE(matte.isOpaque(0.3, 0.2));
    EXPECT_TRUE(matte.isOpaque(0.6, 0.9));
    EXPECT_FALSE(matte.isOpaque(1.0, 0.9));
    EXPECT_EQ(matte.rgbaPixels().mid(24, 4), (QList<int>{51, 51, 51, 255}));
    EXPECT_FALSE(TouchMatte(2, 1, {0, 0}).bounds());
    EXPECT_THROW(TouchMatte(4097, 1, std::vector<quint8>(4097)), PlatformError);
    EXPECT_THROW(TouchMatte(2, 2, {1, 2, 3}), PlatformError);
}

TEST(TouchMatte, FromAnImageUsesItsRedComponentAtMost192Wide)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int x = 300; x < 400; ++x)
        for (int y = 0; y < 200; ++y)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const TouchMatte matte = TouchMatte::fromImageData(png);
    EXPECT_EQ(matte.width(), 192);
    EXPECT_EQ(matte.height(), 96);
    EXPECT_TRUE(matte.isOpaque(0.9, 0.5));
    EXPECT_FALSE(matte.isOpaque(0.2, 0.5));
    EXPECT_THROW(TouchMatte::fromImageData("not an image"), PlatformError);
}

TEST(StageTouchProjection, AspectFillWithAFocalColumn)
{
    const QSizeF view(300, 300);
    const auto centre = StageTouchProjection::viewPoint(QPointF(0.5, 0.5), view, 16.0 / 9, 0.5);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), 150, 1e-9);
    EXPECT_NEAR(centre->y(), 150, 1e-9);
    EXPECT_FALSE(StageTouchProjection::viewPoint(QPointF(0.1, 0.5), view, 16.0 / 9, 0.5));
    EXPECT_NEAR(StageTouchProjection::viewPoint(QPointF(0, 0.5), view, 16.0 / 9, 0)->x(), 0, 1e-9);
    const auto back = StageTouchProjection::normalizedPoint(QPointF(150, 150), view, 16.0 / 9, 0.5);
    EXPECT_NEAR(back->x(), 0.5, 1e-9);
    EXPECT_FALSE(StageTouchProjection::normalizedPoint(QPointF(300, 10), view, 16.0 / 9, 0.5));
    EXPECT_FALSE(StageTouchProjection::normalizedPoint(QPointF(10, 10), view, qQNaN(), 0.5));
}

TEST(TouchAccessibility, PicksAVisibleOpaquePixelInAZone)
{
    std::vector<quint8> alpha(16, 0);
    alpha[5] = 255;  // column 1, row 1
    alpha[15] = 255; // column 3, row 3
    const TouchMatte matte(4, 4, alpha);
    const JSONValue zones = JSONValue::decode(R"({"head": [0.5, 0.5, 0.5, 0.5], "flat": [0.2, 0.3, 0, 0.1],
                                                   "text": "x"})");
    const auto point = TouchAccessibility::point(matte, zones, QSizeF(1000, 1000), 1, 0.5);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, QPointF(0.875, 0.875));
    EXPECT_FALSE(TouchAccessibility::point(std::nullopt, zones, QSizeF(1000, 1000), 1, 0.5));
    EXPECT_FALSE(TouchAccessibility::point(TouchMatte(2, 1, {0, 0}), zones, QSizeF(1000, 1000), 1, 0.5));
}

} // namespace
} // namespace palvine
