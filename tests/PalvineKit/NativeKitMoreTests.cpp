#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativePlates.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/ViewHarness.h"

#include <QPainter>

namespace palvine {
namespace {

using test::near;

class NativeKitMoreTest : public test::ViewHarness {};

TEST_F(NativeKitMoreTest, PlazaSkeletonGridAndReveal)
{
    const struct {
        double width;
        bool accessible;
        int columns;
    } cases[] = {{600, false, 2}, {900, false, 4}, {100, false, 1}, {760, true, 2}, {700, true, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NativePlazaSkeleton::columns(c.width, c.accessible), c.columns) << c.width;
    auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    NativePlazaSkeleton skeleton;
    show(&skeleton, QSize(600, skeleton.heightForWidth(600)));
    EXPECT_EQ(skeleton.heightForWidth(600), static_cast<int>(3 * NativePlazaSkeleton::cardHeight + 2 * 16));
    EXPECT_TRUE(skeleton.accessibleName().isEmpty());
    clock->advance(std::chrono::seconds(1));
    settle();
    EXPECT_TRUE(skeleton.revealed());
    EXPECT_EQ(skeleton.accessibleName(), QStringLiteral("Loading the plaza…"));
    EXPECT_TRUE(near(pixel(&skeleton, QPoint(100, 100)), NativeCreationStyle::canvas(ColorScheme::light)));
    Clock::setShared(nullptr);
}

TEST_F(NativeKitMoreTest, SurfacesFollowContrastAndScheme)
{
    NativeEnvironmentValues env;
    env.displayScale = 2;
    const NativeReadingSurface surface;
    EXPECT_DOUBLE_EQ(surface.borderWidth(env), 0.5);
    EXPECT_DOUBLE_EQ(surface.elevationShadowOpacity(env), 0.12);
    const NativeReadingSurface flat{20, false};
    EXPECT_DOUBLE_EQ(flat.elevationShadowOpacity(env), 0);
    env.scheme = ColorScheme::dark;
    EXPECT_DOUBLE_EQ(surface.contactShadowOpacity(env), 0);
    env.increasedContrast = true;
    EXPECT_DOUBLE_EQ(surface.borderWidth(env), 1);
    EXPECT_DOUBLE_EQ(surface.borderOpacity(env), 0.5);
    const NativeCompanionBoardCard board;
    EXPECT_DOUBLE_EQ(board.borderOpacity(env), 0.25);
    EXPECT_DOUBLE_EQ(board.shadowOpacity(env), 0.2);
    // Media glass draws its content in the dark scheme whatever the window's.
    env.scheme = ColorScheme::light;
    EXPECT_EQ((NativeGlassChrome{NativeGlassKind::media, 20}.contentScheme(env)), ColorScheme::dark);
}

TEST_F(NativeKitMoreTest, BoardTabsSelectAndKeepTheirMinimumWidth)
{
    NativeCompanionBoardTabs tabs(
        QStringLiteral("Board"),
        {{QStringLiteral("true"), QStringLiteral("On")}, {QStringLiteral("false"), QStringLiteral("Off")}},
        QStringLiteral("nothing"));
    show(&tabs);
    auto* on = find<NativeButton>(&tabs, QStringLiteral("native.segment.true"));
    EXPECT_GE(on->width(), 120);
    EXPECT_GE(on->height(), 34);
    click(on);
    EXPECT_EQ(tabs.selection(), QStringLiteral("true"));
    EXPECT_TRUE(near(pixel(on, QPoint(on->width() / 2, 3)), NativeCreationStyle::card(ColorScheme::light)));
}

TEST_F(NativeKitMoreTest, PolaroidIsAtMost360WideWithAPortraitWindow)
{
    NativePolaroidPlate plate(false, QStringLiteral("Developing"));
    show(&plate, QSize(600, plate.heightForWidth(600)));
    const int inner = 360 - 24;
    EXPECT_GE(plate.heightForWidth(600), static_cast<int>(12 + inner / 0.8 + 16 + 28));
    // Outside the print the plate draws nothing; inside the window the placeholder's canvas.
    EXPECT_EQ(pixel(&plate, QPoint(50, 50)).alpha(), 0);
    EXPECT_TRUE(near(pixel(&plate, QPoint(300, 30)), NativeCreationStyle::canvas(ColorScheme::light), 12));
}

TEST(NativeServiceEnvironment, AccountScopesAndMediaRequests)
{
    EXPECT_EQ(
        NativeServiceEnvironment::accountScope(QUrl(QStringLiteral("https://api.example.com/")), QStringLiteral("u1")),
        QStringLiteral("https://api.example.com/|u1"));
    EXPECT_EQ(NativeServiceEnvironment::accountScope(QUrl(QStringLiteral("https://api.example.com/")), std::nullopt),
              QStringLiteral("https://api.example.com/|"));
    const NativeMediaRequest none{std::nullopt, QStringLiteral("a")};
    EXPECT_EQ(none, (NativeMediaRequest{std::nullopt, QStringLiteral("a")}));
    EXPECT_NE(none, (NativeMediaRequest{QUrl(QStringLiteral("https://x/y.png")), QStringLiteral("a")}));
    EXPECT_NE(none, (NativeMediaRequest{std::nullopt, QStringLiteral("b")}));
    EXPECT_EQ(qHash(none), qHash(NativeMediaRequest{std::nullopt, QStringLiteral("a")}));
    QWidget outside;
    const NativeServiceEnvironment fallback = NativeServiceEnvironment::of(&outside);
    EXPECT_EQ(fallback.client, nullptr);
    EXPECT_EQ(fallback.media, &NativeServiceEnvironment::defaultResolver());
    EXPECT_TRUE(fallback.mediaAccount.isEmpty());
    EXPECT_FALSE(fallback.webOrigin.has_value());
}

} // namespace
} // namespace palvine

#include "PalvineKit/Companion/NativeCompanionBadge.h"
#include "PalvineModels/Account/CompanionDetail.h"

namespace palvine {
namespace {

class NativeCompanionBadgeTest : public test::ViewHarness {};

TEST_F(NativeCompanionBadgeTest, PlaceholderLetterAndLayout)
{
    NativeCompanionBadge portrait(nullptr, QStringLiteral("p1"), QStringLiteral("Mochi"), true, 40);
    show(&portrait);
    EXPECT_EQ(portrait.size(), QSize(40, 40));
    EXPECT_TRUE(near(pixel(&portrait, QPoint(20, 4)), NativeCreationStyle::canvas(ColorScheme::light)));
    EXPECT_FALSE(portrait.hasPicture());
    NativeCompanionBadge named(nullptr, QStringLiteral("p1"), QStringLiteral("Mochi"), false, 40);
    show(&named);
    EXPECT_GT(named.width(), 48);
}

TEST(NativeCompanionBadge, TemplateCoverWinsOverPackPoster)
{
    CompanionDetail detail;
    EXPECT_EQ(NativeCompanionBadge::coverText(detail), std::nullopt);
    detail.pack.emplace();
    detail.pack->hub.posterUrl = QStringLiteral("media/poster.jpg");
    EXPECT_EQ(NativeCompanionBadge::coverText(detail), QStringLiteral("media/poster.jpg"));
    detail.pet.template_.emplace();
    EXPECT_EQ(NativeCompanionBadge::coverText(detail), QStringLiteral("media/poster.jpg"));
    detail.pet.template_->coverUrl = QStringLiteral("media/cover.jpg");
    EXPECT_EQ(NativeCompanionBadge::coverText(detail), QStringLiteral("media/cover.jpg"));
}

} // namespace
} // namespace palvine

#include "PalvineKit/ViewKit/NativePopover.h"

#include <QLabel>
#include <QTest>

namespace palvine {
namespace {

TEST(NativePopover, PlacementStaysOnScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const struct {
        QRect anchor;
        QSize size;
        QPoint expected;
    } cases[] = {
        {{100, 100, 80, 30}, {200, 150}, {100, 136}}, // below
        {{100, 700, 80, 30}, {200, 150}, {100, 544}}, // no room below: above
        {{950, 100, 40, 30}, {200, 150}, {800, 136}}, // pulled back from the right edge
        {{100, 20, 80, 30}, {200, 900}, {100, 0}},    // taller than the screen: from the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativePopover::placement(c.anchor, c.size, screen), c.expected) << c.anchor.y();
}

class NativePopoverTest : public test::ViewHarness {};

TEST_F(NativePopoverTest, IsAPopupThatEscapeCloses)
{
    QWidget window;
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 60, 30);
    show(&window, QSize(400, 300));
    QPointer<NativePopover> popover = new NativePopover(new QLabel(QStringLiteral("Details")));
    popover->popup(anchor);
    settle();
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popover->isVisible());
    QTest::keyClick(popover, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!popover || !popover->isVisible());
}

} // namespace
} // namespace palvine
