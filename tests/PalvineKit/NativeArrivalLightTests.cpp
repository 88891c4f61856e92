#include "PalvineKit/Shared/NativeArrivalLight.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/ViewHarness.h"

#include <QPainter>
#include <QTimeZone>

#include <cmath>

namespace palvine {
namespace {

constexpr double quarterOfPulse = 0.75; // sin(2π · 0.75 / 3) = 1 for the three-second pulse

TEST(NativeArrivalLight, GlowFollowsTheStandingPointAndThePulse)
{
    struct Case {
        const char* name;
        NativeArrivalLightOptions options;
        double seconds;
        double standX;
        double glowWidth;
        double glowOpacity;
    };
    // A 16:9 picture filling a 400 by 400 stage is 711.1 wide; with the focus at the middle it starts at -155.6.
    const double pictureWidth = 400.0 * 16 / 9;
    const double pictureLeft = 200 - pictureWidth / 2;
    const Case cases[] = {
        {"day at the pulse's peak", {16.0 / 9, 0.5, 0.5, false, false}, quarterOfPulse, 200, 400 * 0.22, 1.0 * 0.92},
        {"night, standing at a third",
         {16.0 / 9, 0.5, 1.0 / 3, true, false},
         0,
         pictureLeft + pictureWidth / 3,
         400 * 0.2,
         0.9 * 0.78},
        {"memorial wins over night, six-second pulse",
         {16.0 / 9, 0.5, 0.5, true, true},
         1.5,
         200,
         400 * 0.22,
         1.0 * 0.4},
        {"an unusable aspect centres the light at zero", {0, 0.5, 0.7, false, false}, 0, 0, 400 * 0.2, 0.9 * 0.92},
        {"an infinite aspect too", {INFINITY, 0.5, 0.7, false, false}, 0, 0, 400 * 0.2, 0.9 * 0.92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = NativeArrivalLight::frame(c.options, QSizeF(400, 400), c.seconds);
        EXPECT_NEAR(frame.standX, c.standX, 1e-6);
        EXPECT_NEAR(frame.glowWidth, c.glowWidth, 1e-6);
        EXPECT_NEAR(frame.glowOpacity, c.glowOpacity, 1e-6);
        EXPECT_NEAR(frame.glowHeight, 392, 1e-9);
        EXPECT_NEAR(frame.glowCentreY, 204, 1e-9);
        ASSERT_EQ(frame.motes.size(), NativeArrivalLight::moteCount);
    }
    EXPECT_EQ(NativeArrivalLight::frame({1, 0.5, 0.5, true, false}, QSizeF(100, 100), 0).colour,
              NativeCreationStyle::arrivalLightNight());
    EXPECT_EQ(NativeArrivalLight::frame({1, 0.5, 0.5, true, true}, QSizeF(100, 100), 0).colour,
              NativeCreationStyle::arrivalLightNight())
        << "memorial keeps the night's colour";
}

TEST(NativeArrivalLight, MotesRiseFromTheFloorAndFadeOverTheirRise)
{
    const NativeArrivalLightOptions day{1, 0.5, 0.5, false, false};
    const NativeArrivalLightOptions memorial{1, 0.5, 0.5, false, true};
    // At t = 0 mote i has phase i / 28: mote 0 sits at the bottom, fading in, at 0.4 of its peak.
    const auto start = NativeArrivalLight::frame(day, QSizeF(200, 100), 0);
    EXPECT_NEAR(start.motes[0].origin.y(), 92, 1e-9);
    EXPECT_NEAR(start.motes[0].opacity, 0.4 * 0.95, 1e-9);
    EXPECT_NEAR(start.motes[14].origin.y(), (0.92 - 0.78 * 0.5) * 100, 1e-9);
    EXPECT_NEAR(start.motes[14].opacity, 0.95, 1e-9) << "brightest half-way up";
    EXPECT_DOUBLE_EQ(start.motes[0].diameter, 2);
    EXPECT_DOUBLE_EQ(start.motes[1].diameter, 2.5);
    EXPECT_DOUBLE_EQ(start.motes[2].diameter, 3);
    // A day mote rises in four seconds, a memorial one in eight at 0.48 of full brightness.
    EXPECT_NEAR(NativeArrivalLight::frame(day, QSizeF(200, 100), 2).motes[0].origin.y(), 53, 1e-9);
    const auto slow = NativeArrivalLight::frame(memorial, QSizeF(200, 100), 4);
    EXPECT_NEAR(slow.motes[0].origin.y(), 53, 1e-9);
    EXPECT_NEAR(slow.motes[0].opacity, 0.48, 1e-9);
}

class ArrivalLightViewTest : public test::ViewHarness {};

TEST_F(ArrivalLightViewTest, PaintsAWarmColumnAtTheStandingPointAndStandsStillWhenMotionIsReduced)
{
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(20, 0), Qt::UTC));
    QWidget stage;
    stage.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, NativeCreationStyle::nightDeep());
    stage.setPalette(palette);
    auto* light = new NativeArrivalLight({16.0 / 9, 0.5, 0.25, true, false}, &stage, clock);
    show(&stage, QSize(480, 270));
    light->setGeometry(stage.rect());
    settle();
    save(&stage, QStringLiteral("arrival-light"));
    const QImage picture = render(&stage);
    const int standX =
        qRound(NativeArrivalLight::frame({16.0 / 9, 0.5, 0.25, true, false}, QSizeF(480, 270), light->now()).standX);
    EXPECT_GT(picture.pixelColor(standX, 140).lightness(), 110) << "the column glows where the companion stands";
    EXPECT_LT(picture.pixelColor(470, 140).lightness(), 40) << "and stays dark away from it";
    EXPECT_EQ(light->objectName(), QStringLiteral("room.arrival.light"));
    EXPECT_TRUE(light->testAttribute(Qt::WA_TransparentForMouseEvents));

    EXPECT_TRUE(light->isTicking());
    ViewEnvironment::shared().setReduceMotion(true);
    EXPECT_FALSE(light->isTicking());
    ViewEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(light->isTicking());
    light->hide();
    EXPECT_FALSE(light->isTicking()) << "a hidden light costs nothing";

    const auto before = light->now();
    clock->setWallNow(clock->wallNow().addMSecs(500));
    EXPECT_NEAR(light->now() - before, 0.5, 1e-9) << "time comes from the injected clock";
}

} // namespace
} // namespace palvine
