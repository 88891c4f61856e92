#include "PalvineKit/Shared/NativeArrivalCapsule.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QPainter>

namespace palvine {
namespace {

class ArrivalCapsuleTest : public test::ViewHarness {
protected:
    // The capsule drawn over a white stage: how dark its body is at a point away from dot and text.
    static int bodyLightness(NativeArrivalCapsule& capsule);
};

int ArrivalCapsuleTest::bodyLightness(NativeArrivalCapsule& capsule)
{
    QImage stage(capsule.size(), QImage::Format_ARGB32_Premultiplied);
    stage.fill(Qt::white);
    QPainter painter(&stage);
    painter.drawImage(0, 0, render(&capsule));
    painter.end();
    return stage.pixelColor(capsule.width() - 16, capsule.height() / 2).lightness();
}

TEST_F(ArrivalCapsuleTest, APillThatTurnsSolidWhenTransparencyIsReduced)
{
    NativeArrivalCapsule capsule(QStringLiteral("Mochi is here"));
    show(&capsule);
    EXPECT_EQ(capsule.objectName(), QStringLiteral("room.arrival.capsule"));
    EXPECT_EQ(capsule.accessibleName(), QStringLiteral("Mochi is here"));
    EXPECT_DOUBLE_EQ(capsule.corner(), capsule.height() / 2.0) << "a full pill while under 40 points high";
    save(&capsule, QStringLiteral("arrival-capsule"));
    const int translucent = bodyLightness(capsule);

    ViewEnvironment::shared().setReduceTransparency(true);
    settle();
    const int solid = bodyLightness(capsule);
    EXPECT_LT(solid, translucent - 40) << "solid " << solid << " translucent " << translucent;
    EXPECT_LT(solid, 40);

    // A long line wraps instead of being cut; the corner stops at 20 points.
    NativeArrivalCapsule wrapped(QStringLiteral("Mochi walked all the way from the park to say hello to you today"));
    show(&wrapped, QSize(160, wrapped.heightForWidth(160)));
    EXPECT_GT(wrapped.height(), capsule.height());
    EXPECT_DOUBLE_EQ(wrapped.corner(), std::min(20.0, wrapped.height() / 2.0));
    save(&wrapped, QStringLiteral("arrival-capsule-wrapped"));
}

} // namespace
} // namespace palvine
