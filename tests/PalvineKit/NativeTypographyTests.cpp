#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace palvine {
namespace {

TEST(NativeTextRole, EveryRoleHasItsStyleAndSize)
{
    const struct {
        NativeTextRole role;
        NativeTextStyle style;
        double points;
    } rows[] = {
        {NativeTextRole::display, NativeTextStyle::largeTitle, 30},
        {NativeTextRole::title, NativeTextStyle::title, 22},
        {NativeTextRole::headline, NativeTextStyle::headline, 15},
        {NativeTextRole::body, NativeTextStyle::body, 14},
        {NativeTextRole::callout, NativeTextStyle::subheadline, 13},
        {NativeTextRole::footnote, NativeTextStyle::footnote, 12},
        {NativeTextRole::numeral, NativeTextStyle::largeTitle, 56},
        {NativeTextRole::waterCount, NativeTextStyle::largeTitle, 64},
        {NativeTextRole::waterCardCount, NativeTextStyle::largeTitle, 40},
        {NativeTextRole::readingQuote, NativeTextStyle::body, 16},
        {NativeTextRole::radioTitle, NativeTextStyle::title, 24},
        {NativeTextRole::panelTitle, NativeTextStyle::title, 28},
        {NativeTextRole::sidebarTitle, NativeTextStyle::title3, 18},
        {NativeTextRole::cardTitle, NativeTextStyle::headline, 14},
        {NativeTextRole::dayTitle, NativeTextStyle::title3, 20},
        {NativeTextRole::companionName, NativeTextStyle::largeTitle, 30},
        {NativeTextRole::companionTag, NativeTextStyle::headline, 15},
        {NativeTextRole::pageTitle, NativeTextStyle::largeTitle, 30},
        {NativeTextRole::eyebrow, NativeTextStyle::footnote, 12},
        {NativeTextRole::section, NativeTextStyle::subheadline, 12},
        {NativeTextRole::control, NativeTextStyle::body, 15},
        {NativeTextRole::detail, NativeTextStyle::subheadline, 13},
        {NativeTextRole::metadata, NativeTextStyle::footnote, 12},
    };
    ASSERT_EQ(allNativeTextRoles().size(), 23);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(allNativeTextRoles()[static_cast<int>(i)], rows[i].role);
        EXPECT_EQ(textStyle(rows[i].role), rows[i].style);
        EXPECT_EQ(nativeTextRoleInfo(rows[i].role).points, rows[i].points);
    }
    EXPECT_EQ(nativeTextRoleInfo(NativeTextRole::cardTitle).design, NativeFontDesign::standard);
    EXPECT_EQ(nativeTextRoleInfo(NativeTextRole::cardTitle).weight, QFont::Bold);
}

TEST(NativeTypography, ScaledSizes)
{
    using S = DynamicTypeSize;
    const struct {
        NativeTextRole role;
        std::optional<double> points;
        S size;
        double expected;
    } cases[] = {
        {NativeTextRole::body, std::nullopt, S::large, 14},
        {NativeTextRole::body, std::nullopt, S::xSmall, 14.0 * 14 / 17},
        {NativeTextRole::body, std::nullopt, S::accessibility5, 14.0 * 53 / 17},
        {NativeTextRole::numeral, std::nullopt, S::xxxLarge, 56.0 * 23 / 17},
        {NativeTextRole::numeral, std::nullopt, S::accessibility1, 80},
        {NativeTextRole::numeral, 20.0, S::accessibility3, 80},
        {NativeTextRole::body, 18.0, S::large, 18},
        {NativeTextRole::body, 18.0, S::xLarge, 18.0 * 19 / 17},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NativeTypography::scaledSize(c.role, c.points, c.size), c.expected, 1e-9);
}

TEST(NativeTypography, ColourFollowsRoleAndContrast)
{
    NativeEnvironmentValues env;
    const NativeTypography callout{NativeTextRole::callout, true};
    EXPECT_EQ(callout.color(env), NativeCreationStyle::mutedInk(ColorScheme::light));
    env.increasedContrast = true;
    EXPECT_EQ(callout.color(env), NativeCreationStyle::ink(ColorScheme::light));
    env.scheme = ColorScheme::dark;
    EXPECT_EQ((NativeTypography{NativeTextRole::title, true}.color(env)), NativeCreationStyle::ink(ColorScheme::dark));
    EXPECT_EQ((NativeTypography{NativeTextRole::callout, false}.color(env)), std::nullopt);
}

TEST(NativeTypography, FontsComeFromTheNotoAliases)
{
    NativeEnvironmentValues env;
    const QFont body = NativeTypography{NativeTextRole::body}.font(env);
    EXPECT_EQ(body.pixelSize(), 14);
    EXPECT_EQ(QFontInfo(body).family(), QStringLiteral("Noto Sans"));
    const QFont display = NativeTypography{NativeTextRole::display}.font(env);
    EXPECT_EQ(QFontInfo(display).family(), QStringLiteral("Noto Serif"));
    EXPECT_EQ(display.weight(), QFont::Bold);
    // The named serif face of the three title roles is the CJK serif.
    const QFont panel = NativeTypography{NativeTextRole::panelTitle}.font(env);
    EXPECT_TRUE(NativeFonts::hasNamedFont(QStringLiteral("NotoSerifSC-Bold")));
    EXPECT_EQ(panel.families().first(), QStringLiteral("Noto Serif CJK SC"));
    EXPECT_EQ(panel.pixelSize(), 28);
    env.locale = QStringLiteral("ja");
    EXPECT_EQ(NativeFonts::families(NativeFontDesign::standard, env.locale).last(), QStringLiteral("Noto Sans CJK JP"));
}

TEST(NativeLayoutMetrics, RoomSheetSizes)
{
    const struct {
        QSizeF container;
        double maxWidth, maxHeight, minWidth;
        QSizeF expected;
    } cases[] = {
        {{800, 900}, 560, 700, 420, {560, 700}},
        {{600, 500}, 560, 700, 420, {420, 468}},
        {{440, 300}, 560, 700, 420, {408, 268}},
        {{20, 20}, 560, 700, 420, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeRoomSheetSize::size(c.container, c.maxWidth, c.maxHeight, c.minWidth), c.expected);
}

TEST(NativeLayoutMetrics, SheetWidthsAndHairlines)
{
    EXPECT_EQ(nativeSheetWidth(720), NativeSheetWidth::standard);
    EXPECT_EQ(nativeSheetWidth(880), NativeSheetWidth::wide);
    EXPECT_EQ(nativeSheetWidth(720.5), std::nullopt);
    EXPECT_EQ(NativeControlMetrics::hairline(2), 0.5);
    EXPECT_EQ(NativeControlMetrics::hairline(0.5), 1);
    EXPECT_EQ(NativePlazaCardMetrics::minimumCardWidth(true), 360);
    EXPECT_EQ(NativePlazaCardMetrics::minimumCardWidth(false), 210);
}

} // namespace
} // namespace palvine
