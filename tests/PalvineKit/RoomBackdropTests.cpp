#include "PalvineKit/RoomScreen/NativeDefaultRoomPlate.h"
#include "PalvineKit/RoomScreen/NativeRoomArrival.h"
#include "PalvineKit/RoomScreen/NativeRoomBackdrop.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QTemporaryDir>

namespace palvine {
namespace {

class RoomBackdropTest : public test::ViewHarness {};

TEST_F(RoomBackdropTest, SofteningAndVeilFollowSharpnessLoadingAndTransparency)
{
    struct Case {
        bool sharp;
        bool loading;
        bool solid;
        double blur;
        double veil;
    };
    const Case cases[] = {
        {true, false, false, 0, 0},   {true, true, false, 0, 0},      {false, true, false, 12, 0.18},
        {false, true, true, 0, 0.18}, {false, false, false, 0, 0.06}, {false, false, true, 0, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sharp " << c.sharp << " loading " << c.loading << " solid " << c.solid);
        ViewEnvironment::shared().setReduceTransparency(c.solid);
        NativeRoomBackdrop backdrop(NativeMediaResolver(), QString(), std::nullopt, c.loading, c.sharp);
        EXPECT_DOUBLE_EQ(backdrop.currentBlurRadius(), c.blur);
        EXPECT_DOUBLE_EQ(backdrop.veilOpacity(), c.veil);
        EXPECT_EQ(backdrop.accessibleName().isEmpty(), !c.loading);
        EXPECT_EQ(backdrop.findChild<NativeDefaultRoomPlate*>() != nullptr, c.sharp)
            << "the default room picture is the sharp backdrop's last resort, the paper colour the other's";
        EXPECT_TRUE(backdrop.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    ViewEnvironment::shared().setReduceTransparency(false);
    NativeRoomBackdrop opening(NativeMediaResolver(), QString(), std::nullopt, true, false);
    EXPECT_EQ(opening.accessibleName(), NativeCopy::text(QStringLiteral("e2.roomOpening"), NativeCopy::locale()));
    opening.setLoading(false);
    EXPECT_TRUE(opening.accessibleName().isEmpty());
    EXPECT_DOUBLE_EQ(opening.currentBlurRadius(), 0);
}

TEST_F(RoomBackdropTest, TheDefaultRoomPictureLoadsOverTheCanvasColour)
{
    NativeRoomBackdrop backdrop(NativeMediaResolver(), QString(), std::nullopt, false, true);
    show(&backdrop, QSize(480, 300));
    auto* plate = backdrop.findChild<NativeDefaultRoomPlate*>();
    ASSERT_TRUE(plate);
    ASSERT_TRUE(test::spinUntil([&] { return !plate->image().isNull(); }));
    settle();
    save(&backdrop, QStringLiteral("room-backdrop-default"));
    // The drawn room, not the flat canvas: the window's sky is blue near the top middle.
    const QColor sky = pixel(&backdrop, QPoint(200, 80));
    EXPECT_GT(sky.blue(), sky.red()) << "sky " << sky.name().toStdString();
}

// An arrival of companion "c" for user "u", on a clock the test moves.
class RoomArrivalTest : public test::ViewHarness {
protected:
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    double now = 100;
    CompanionArrival arrival{&defaults, [this] { return now; }};

    QString picture(const char* name, QColor colour)
    {
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(QString::fromLatin1(name));
        image.save(path, "PNG");
        return path;
    }
    static QString text(const char* key)
    {
        return NativeCopy::format(QString::fromLatin1(key), {{QStringLiteral("name"), QStringLiteral("Mochi")}},
                                  NativeCopy::locale());
    }
};

TEST_F(RoomArrivalTest, WaitsWithThePictureTheLightAndTheCapsuleThenUncoversTheStage)
{
    arrival.begin(QStringLiteral("u"), QStringLiteral("c"), 1, QStringLiteral("cat"), false);
    ASSERT_EQ(arrival.phase(), CompanionArrival::Phase::waiting);
    NativeRoomArrival view(arrival, {QStringLiteral("Mochi"), 16.0 / 9, 0.5, 0.4, false, 24});
    show(&view, QSize(480, 270));
    EXPECT_FALSE(view.showsPicture()) << "no source yet: the default room picture";
    EXPECT_DOUBLE_EQ(view.veilOpacity(), 0.65);
    EXPECT_TRUE(view.hasLight());
    EXPECT_EQ(view.capsuleText(), text("arrival.coming"));
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the stage";

    arrival.present(QUrl::fromLocalFile(picture("fallback.png", QColor(40, 160, 90))), false, 1);
    ASSERT_TRUE(test::spinUntil([&] { return view.showsPicture(); }));
    EXPECT_TRUE(view.bright());
    EXPECT_DOUBLE_EQ(view.veilOpacity(), 0) << "the veil lifts once the picture is here";
    test::settle(700);
    save(&view, QStringLiteral("room-arrival-waiting"));

    // The text moves on strictly after 8 and after 20 seconds.
    now += 8;
    test::settle(1100);
    EXPECT_EQ(view.capsuleText(), text("arrival.coming"));
    now += 0.5;
    test::settle(1100);
    EXPECT_EQ(view.capsuleText(), text("arrival.slow"));
    now += 12;
    test::settle(1100);
    EXPECT_EQ(view.capsuleText(), text("arrival.chat"));

    arrival.reveal(1);
    EXPECT_FALSE(view.capsuleText()) << "the capsule goes at once";
    ASSERT_TRUE(test::spinUntil([&] { return view.pictureOpacity() == 0; }, 3000)) << "the picture fades out";
    EXPECT_TRUE(view.hasLight()) << "the light fades while revealing and goes when settled";
    arrival.finish(1);
    EXPECT_FALSE(view.hasLight());
}

TEST_F(RoomArrivalTest, ReducedMotionDropsTheLightAndTheVeil)
{
    arrival.begin(QStringLiteral("u"), QStringLiteral("c2"), 1, QStringLiteral("dog-memorial"), true);
    NativeRoomArrival view(arrival, {QStringLiteral("Mochi"), 1, 0.5, 0.5, true, 0});
    show(&view, QSize(320, 320));
    EXPECT_FALSE(view.hasLight()) << "absent, not merely transparent";
    EXPECT_DOUBLE_EQ(view.veilOpacity(), 0);
    EXPECT_EQ(view.capsuleText(), text("arrival.memorial"));

    // A plate that cannot be read leaves the default room picture in place.
    arrival.present(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.png"))), true, 1);
    test::settle(300);
    EXPECT_FALSE(view.showsPicture());

    ViewEnvironment::shared().setReduceMotion(true);
    arrival.setReducedMotion(false);
    EXPECT_FALSE(view.hasLight()) << "the system setting alone removes the light";
    ViewEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(view.hasLight());
}

} // namespace
} // namespace palvine
