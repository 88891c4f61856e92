#include "PalvineKit/RoomScreen/NativeMacRPSCover.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

namespace palvine {
namespace {

class RPSCoverTest : public test::ViewHarness {};

// The hands centred in 240 x 120: their bottoms at y 95.5, the rock from x 39, paper from 99,
// scissors from 159; each finger band ends at y 64.5.
TEST_F(RPSCoverTest, ThreeHandsFromShapes)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        NativeMacRPSCover cover;
        ViewEnvironment::setForcedColorScheme(&cover, scheme);
        show(&cover, QSize(240, 120));
        const QColor skin = NativeMacRPSCover::skin();
        const QColor gold = NativeCreationStyle::gold(scheme);
        struct Probe {
            QPoint at;
            std::optional<QColor> colour; // none: nothing drawn there
            const char* what;
        };
        const Probe probes[] = {
            {{77, 80}, skin, "the fist's palm"},
            {{60, 77}, gold, "a knuckle line"},
            {{60, 40}, std::nullopt, "no fingers above the fist"},
            {{115, 28}, skin, "the paper's second finger is the taller one"},
            {{106, 28}, std::nullopt, "its first finger is shorter"},
            {{106, 40}, skin, "the first finger"},
            {{169, 38}, skin, "the scissors' first finger leans left"},
            {{175, 38}, std::nullopt, "where it would stand unturned"},
            {{192, 38}, skin, "the second finger leans right"},
        };
        const QImage image = render(&cover);
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            const QColor seen = image.pixelColor(p.at);
            if (p.colour)
                EXPECT_TRUE(test::near(seen, *p.colour, 24)) << seen.name(QColor::HexArgb).toStdString();
            else
                EXPECT_LT(seen.alpha(), 40) << seen.name(QColor::HexArgb).toStdString();
        }
        ViewEnvironment::setForcedColorScheme(&cover, std::nullopt);
        if (scheme == ColorScheme::light)
            save(&cover, QStringLiteral("rps-cover"));
    }
}

} // namespace
} // namespace palvine
