#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "tests/support/ViewHarness.h"

using namespace palvine;
using namespace palvine::test;

class StageButtonStyles : public ViewHarness {};

TEST_F(StageButtonStyles, TheSendButtonKeepsItsColourInBothSchemesAndFadesWhenDisabled)
{
    struct Case {
        const char* name;
        ColorScheme scheme;
        bool enabled;
        QColor centre; // over a black backdrop, beside the symbol
    };
    const QList<Case> cases = {
        {"light, enabled", ColorScheme::light, true, QColor(0xC7, 0x47, 0x38)},
        {"dark, enabled", ColorScheme::dark, true, QColor(0xC7, 0x47, 0x38)},
        {"dark, disabled", ColorScheme::dark, false, QColor(36, 36, 36)}, // white at 14 %
    };
    for (const Case& c : cases) {
        QWidget backdrop;
        backdrop.setAutoFillBackground(true);
        QPalette black = backdrop.palette();
        black.setColor(QPalette::Window, Qt::black);
        backdrop.setPalette(black);
        ViewEnvironment::setForcedColorScheme(&backdrop, c.scheme);
        auto* send = new NativeButton(QStringLiteral("Send"), &backdrop);
        send->setStyle(StageSendButtonStyle{});
        send->setSymbol(QStringLiteral("arrow.up"));
        send->setIconOnly(true);
        send->setEnabled(c.enabled);
        EXPECT_EQ(send->sizeHint(), QSize(36, 36)) << c.name;
        send->setGeometry(0, 0, 36, 36);
        show(&backdrop, QSize(36, 36));
        const QColor seen = pixel(&backdrop, QPoint(8, 18));
        EXPECT_NEAR(seen.red(), c.centre.red(), 3) << c.name;
        EXPECT_NEAR(seen.green(), c.centre.green(), 3) << c.name;
        EXPECT_NEAR(seen.blue(), c.centre.blue(), 3) << c.name;
    }
}
