#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ChatThread/NativeComposerStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QPainter>

namespace palvine {
namespace {

class ComposerStyleTest : public test::ViewHarness {};

TEST_F(ComposerStyleTest, FieldBorderTurnsWarmRedWithFocus)
{
    for (const bool focused : {false, true}) {
        QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        NativeComposerField{focused}.paint(painter, QRectF(10, 10, 180, 40), ColorScheme::light);
        painter.end();
        const QColor border = image.pixelColor(100, 10);
        const QColor inside = image.pixelColor(100, 30);
        EXPECT_TRUE(test::near(inside, NativeCreationStyle::card(ColorScheme::light)));
        // The focused border is the warm red at 55 %: far redder than the resting hairline.
        EXPECT_EQ(border.red() - border.green() > 60, focused) << border.name().toStdString();
    }
}

TEST_F(ComposerStyleTest, SendButtonIsRedWhenEnabledAndSoftWhenNot)
{
    NativeButton send(QStringLiteral("Send"));
    send.setSymbol(QStringLiteral("arrow.up"));
    send.setIconOnly(true);
    send.setStyle(NativeSendButtonStyle{});
    show(&send);
    EXPECT_TRUE(test::near(pixel(&send, QPoint(18, 5)), NativeCreationStyle::primaryFace()));
    send.setEnabled(false);
    settle();
    EXPECT_TRUE(test::near(pixel(&send, QPoint(18, 5)), NativeCreationStyle::softFill(ColorScheme::light)));
    EXPECT_EQ(pixel(&send, QPoint(18, 38)).alpha(), 0) << "no depth disc when disabled";
}

TEST_F(ComposerStyleTest, ChipsHighlightWhenOnOrSuggestedAndFadeWhenDisabled)
{
    NativeButton chip(QStringLiteral("Too long"));
    applyChipToggleStyle(&chip);
    show(&chip);
    const QPoint inside(8, chip.height() / 2);
    EXPECT_TRUE(test::near(pixel(&chip, inside), NativeCreationStyle::softFill(ColorScheme::light)));
    click(&chip);
    EXPECT_TRUE(chip.isChecked());
    EXPECT_TRUE(test::near(pixel(&chip, inside), NativeCreationStyle::roseFill(ColorScheme::light)));
    click(&chip);
    EXPECT_FALSE(chip.isChecked());
    const NativeButtonState resting;
    EXPECT_EQ((NativeChipStyle{false, std::nullopt, true}.body()->opacity(resting)), 1);
    NativeButtonState disabled;
    disabled.env.enabled = false;
    disabled.pressed = true;
    EXPECT_EQ((NativeChipStyle{}.body()->opacity(disabled)), 0.4);
}

} // namespace
} // namespace palvine
