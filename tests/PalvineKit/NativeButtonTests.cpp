#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "tests/support/ViewHarness.h"

#include <QTest>

namespace palvine {
namespace {

using test::near;

class NativeButtonTest : public test::ViewHarness {};

TEST_F(NativeButtonTest, PrimaryStandsOnItsLedgeAndLosesItWhenDisabled)
{
    NativeButton button(QStringLiteral("Continue"));
    button.setStyle(PrimaryButtonStyle{});
    show(&button);
    EXPECT_GE(button.height(), 47);
    const QColor face = pixel(&button, QPoint(button.width() / 2, 4));
    EXPECT_TRUE(near(face, NativeCreationStyle::primaryFace())) << face.name().toStdString();
    const QColor ledge = pixel(&button, QPoint(button.width() / 2, button.height() - 1));
    EXPECT_TRUE(near(ledge, NativeCreationStyle::primaryLedge(), 40)) << ledge.name().toStdString();

    const int enabledHeight = button.sizeHint().height();
    button.setEnabled(false);
    EXPECT_EQ(button.sizeHint().height(), enabledHeight - 3);
    EXPECT_TRUE(near(pixel(&button, QPoint(button.width() / 2, 4)), NativeCreationStyle::canvas(ColorScheme::light)));
}

TEST_F(NativeButtonTest, BusyPrimaryKeepsTheActiveLookWhileDisabled)
{
    NativeButton button(QStringLiteral("Saving"));
    button.setStyle(PrimaryButtonStyle{false, true});
    button.setEnabled(false);
    show(&button);
    auto body = PrimaryButtonStyle{false, true}.body();
    EXPECT_DOUBLE_EQ(body->opacity(button.state()), 0.88);
    EXPECT_GE(button.height(), 47);
}

TEST_F(NativeButtonTest, SecondaryColoursFollowSelectionAndScheme)
{
    const struct {
        bool selected;
        ColorScheme scheme;
        QColor fill;
    } cases[] = {
        {false, ColorScheme::light, NativeCreationStyle::softFill(ColorScheme::light)},
        {false, ColorScheme::dark, NativeCreationStyle::softFill(ColorScheme::dark)},
        {true, ColorScheme::light, NativeCreationStyle::roseFill(ColorScheme::light)},
    };
    for (const auto& c : cases) {
        ViewEnvironment::shared().setAppearance(c.scheme == ColorScheme::dark ? AppearanceSetting::dark
                                                                              : AppearanceSetting::light);
        NativeButton button(QStringLiteral("Later"));
        button.setStyle(NativeSecondaryActionStyle{false, c.selected, 12.0});
        show(&button);
        EXPECT_GE(button.height(), 40);
        EXPECT_TRUE(near(pixel(&button, QPoint(6, button.height() / 2)), c.fill)) << c.selected;
    }
}

TEST_F(NativeButtonTest, TertiaryTextColourAndPressedOpacity)
{
    NativeButton button(QStringLiteral("Delete"));
    button.setStyle(NativeTertiaryButtonStyle{true});
    show(&button);
    EXPECT_GE(button.height(), 32);
    auto body = NativeTertiaryButtonStyle{true}.body();
    NativeButtonState pressed = button.state();
    pressed.pressed = true;
    EXPECT_DOUBLE_EQ(body->opacity(pressed), 0.8);
    // The text is drawn in rust; find a pixel of it.
    const QImage image = render(&button);
    bool found = false;
    for (int x = 0; x < image.width() && !found; ++x)
        for (int y = 0; y < image.height() && !found; ++y)
            found = near(image.pixelColor(x, y), NativeCreationStyle::rust(ColorScheme::light), 12);
    EXPECT_TRUE(found);
}

TEST_F(NativeButtonTest, ClicksReachTheActionAndKeyboardFocusReachesTheButton)
{
    QWidget window;
    auto* first = new NativeButton(QStringLiteral("One"), &window);
    auto* second = new NativeButton(QStringLiteral("Two"), &window);
    second->move(0, 50);
    show(&window, QSize(200, 120));
    int clicks = 0;
    QObject::connect(second, &NativeButton::clicked, [&] { ++clicks; });
    click(second);
    EXPECT_EQ(clicks, 1);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->accessibleName().isEmpty() ? second->text() : second->accessibleName(), QStringLiteral("Two"));
}

TEST_F(NativeButtonTest, EnvironmentChangesRepaintWithoutReopening)
{
    NativeButton button(QStringLiteral("Later"));
    button.setStyle(NativeSecondaryActionStyle{});
    show(&button);
    const QPoint inside(8, button.height() / 2);
    EXPECT_TRUE(near(pixel(&button, inside), NativeCreationStyle::softFill(ColorScheme::light)));
    ViewEnvironment::shared().setSystemColorScheme(ColorScheme::dark);
    EXPECT_TRUE(near(pixel(&button, inside), NativeCreationStyle::softFill(ColorScheme::dark)));
    const int before = button.sizeHint().height();
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility5);
    EXPECT_GT(button.sizeHint().height(), before);
}

} // namespace
} // namespace palvine
