#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using Adaptive = QColor (*)(ColorScheme);

struct AdaptiveCase {
    const char* name;
    Adaptive function;
    QRgb light;
    QRgb dark;
};

const AdaptiveCase adaptiveCases[] = {
    {"ink", NativeCreationStyle::ink, 0x281D2B, 0xF4EDE8},
    {"secondaryInk", NativeCreationStyle::secondaryInk, 0x5E5161, 0xB8ADA6},
    {"mutedInk", NativeCreationStyle::mutedInk, 0x756C78, 0xB8ADA6},
    {"faintInk", NativeCreationStyle::faintInk, 0x8A6F62, 0xCAB6A4},
    {"paper", NativeCreationStyle::paper, 0xFFFAF5, 0x1A1614},
    {"canvas", NativeCreationStyle::canvas, 0xF5EEE7, 0x221D1A},
    {"card", NativeCreationStyle::card, 0xFFFFFF, 0x2B2522},
    {"softFill", NativeCreationStyle::softFill, 0xF1E9E2, 0x3A302C},
    {"fieldFill", NativeCreationStyle::fieldFill, 0xF5EEE7, 0x332B28},
    {"sunkenFill", NativeCreationStyle::sunkenFill, 0xEFE6DE, 0x221D1A},
    {"sand", NativeCreationStyle::sand, 0xD9C8BA, 0x221D1A},
    {"hairline", NativeCreationStyle::hairline, 0xE3D6CC, 0x4A3E39},
    {"divider", NativeCreationStyle::divider, 0xEEE3D9, 0x4A3E39},
    {"coral", NativeCreationStyle::coral, 0xFF6555, 0xFF7A6B},
    {"coralDeep", NativeCreationStyle::coralDeep, 0xFF6555, 0xB5574B},
    {"warmRed", NativeCreationStyle::warmRed, 0xC74738, 0xFF8A7A},
    {"brick", NativeCreationStyle::brick, 0x9C3326, 0xFFB2A5},
    {"rust", NativeCreationStyle::rust, 0x9C4436, 0xF0B2A2},
    {"clay", NativeCreationStyle::clay, 0xB5523F, 0xE8A18D},
    {"terracotta", NativeCreationStyle::terracotta, 0xB5523F, 0xE8A18D},
    {"clayFill", NativeCreationStyle::clayFill, 0xF3E9E1, 0x302622},
    {"blush", NativeCreationStyle::blush, 0xF8E4DC, 0x3A2E2A},
    {"roseFill", NativeCreationStyle::roseFill, 0xFFE7E2, 0x402924},
    {"peach", NativeCreationStyle::peach, 0xFFE4DD, 0x3A2A26},
    {"cream", NativeCreationStyle::cream, 0xFFF1DC, 0x3A2E1F},
    {"gold", NativeCreationStyle::gold, 0x8A5A12, 0xF2D29A},
    {"amber", NativeCreationStyle::amber, 0xA3620F, 0xF2D29A},
    {"honey", NativeCreationStyle::honey, 0xE7B866, 0xE7B866},
    {"green", NativeCreationStyle::green, 0x23825A, 0x6FD3A6},
    {"forest", NativeCreationStyle::forest, 0x1F7A55, 0x6FD3A6},
    {"mint", NativeCreationStyle::mint, 0xE3F5EC, 0x203A2E},
};

TEST(NativeCreationStyle, AdaptiveColoursGiveTheLightOrDarkValue)
{
    for (const auto& c : adaptiveCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.function(ColorScheme::light).rgba(), QColor::fromRgb(c.light).rgba());
        EXPECT_EQ(c.function(ColorScheme::dark).rgba(), QColor::fromRgb(c.dark).rgba());
    }
}

TEST(NativeCreationStyle, KindTintMatchesWholeWordsCaseSensitively)
{
    const struct {
        const char* kind;
        QRgb light;
        QRgb dark;
    } cases[] = {
        {"touch", 0x4F6B43, 0xAEBF9E},   {"chat", 0x3A6596, 0xA2BAD3},    {"ambient", 0x93611A, 0xDBB877},
        {"emotion", 0x9E4459, 0xD4A1B0}, {"neutral", 0x4F4A45, 0xC9C1B8}, {"Chat", 0x5D5290, 0xB4ADCF},
        {"", 0x5D5290, 0xB4ADCF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(NativeCreationStyle::kindTint(QString::fromLatin1(c.kind), ColorScheme::light).rgb(),
                  QColor::fromRgb(c.light).rgb());
        EXPECT_EQ(NativeCreationStyle::kindTint(QString::fromLatin1(c.kind), ColorScheme::dark).rgb(),
                  QColor::fromRgb(c.dark).rgb());
    }
}

TEST(NativeCreationStyle, EntryGradientAndFixedColoursAndAliases)
{
    const auto official = NativeCreationStyle::entryCardGradient(true, ColorScheme::dark);
    EXPECT_EQ(official[0], NativeCreationStyle::cream(ColorScheme::dark));
    EXPECT_EQ(official[1], NativeCreationStyle::blush(ColorScheme::dark));
    EXPECT_EQ(official[2].rgb(), QColor::fromRgb(0x3A2A26).rgb());
    EXPECT_EQ(NativeCreationStyle::entryCardGradient(false, ColorScheme::light)[2].rgb(),
              QColor::fromRgb(0xEADFF1).rgb());
    EXPECT_EQ(NativeCreationStyle::nightShade().rgb(), QColor::fromRgb(0x1B141E).rgb());
    EXPECT_EQ(NativeCreationStyle::deepInk(), NativeCreationStyle::nightShade());
    EXPECT_EQ(NativeCreationStyle::stageColor(), NativeCreationStyle::nightShade());
    EXPECT_EQ(NativeCreationStyle::night(), NativeCreationStyle::nightShade());
    EXPECT_NEAR(NativeCreationStyle::espresso().redF(), 0.16, 1e-4);
}

TEST(NativeCreationStyle, ToolTints)
{
    using T = NativeCreationStyle::ToolTint;
    ASSERT_EQ(NativeCreationStyle::allToolTints().size(), 10);
    EXPECT_EQ(NativeCreationStyle::allToolTints().first(), T::focus);
    EXPECT_EQ(NativeCreationStyle::toolTint(QStringLiteral("reminders")), T::reminders);
    EXPECT_EQ(NativeCreationStyle::toolTint(QStringLiteral("Focus")), std::nullopt);
    EXPECT_EQ(NativeCreationStyle::color(T::play, ColorScheme::light).rgb(), QColor::fromRgb(0xFFB884).rgb());
    EXPECT_EQ(NativeCreationStyle::background(T::night, ColorScheme::light), NativeCreationStyle::nightShade());
    EXPECT_EQ(NativeCreationStyle::background(T::today, ColorScheme::dark).rgb(), QColor::fromRgb(0x2B2329).rgb());
    EXPECT_EQ(NativeCreationStyle::background(T::water, ColorScheme::dark).rgb(), QColor::fromRgb(0x261E27).rgb());
    EXPECT_EQ(NativeCreationStyle::background(T::idea, ColorScheme::light).rgb(), QColor::fromRgb(0xEEE6F4).rgb());
    EXPECT_NEAR(NativeCreationStyle::onSurface(T::news, ColorScheme::dark).alphaF(), 0.9, 0.01);
    EXPECT_EQ(NativeCreationStyle::onSurface(T::news, ColorScheme::light).rgb(), QColor::fromRgb(0x8A5A12).rgb());
    EXPECT_NEAR(NativeCreationStyle::onSurface(T::night, ColorScheme::light).alphaF(), 0.92, 0.01);
    EXPECT_EQ(NativeCreationStyle::onSurface(T::play, ColorScheme::dark).rgb(), QColor::fromRgb(0xFF6555).rgb());
    EXPECT_TRUE(NativeCreationStyle::isDarkSurface(T::play));
    EXPECT_FALSE(NativeCreationStyle::isDarkSurface(T::trip));
}

} // namespace
} // namespace palvine
