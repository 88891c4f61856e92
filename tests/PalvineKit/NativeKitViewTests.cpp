#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineKit/ViewKit/NativeStages.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineKit/ViewKit/NativeWindowTitleBarActions.h"
#include "tests/support/ViewHarness.h"

#include <QFile>
#include <QPainter>
#include <QTest>

namespace palvine {
namespace {

using test::near;

class NativeKitViewTest : public test::ViewHarness {};

TEST_F(NativeKitViewTest, StatusBadgeTonesAndSize)
{
    const struct {
        NativeStatusBadge::Tone tone;
        QColor text;
        QColor fill;
    } cases[] = {
        {NativeStatusBadge::Tone::here, NativeCreationStyle::brick(ColorScheme::dark),
         NativeCreationStyle::roseFill(ColorScheme::dark)},
        {NativeStatusBadge::Tone::away, QColor(0xA2BAD3), QColor(0x261E27)},
        {NativeStatusBadge::Tone::attention, NativeCreationStyle::gold(ColorScheme::dark),
         NativeCreationStyle::cream(ColorScheme::dark)},
        {NativeStatusBadge::Tone::home, QColor(0x6FD3A6), QColor(0x261E27)},
    };
    ViewEnvironment::shared().setAppearance(AppearanceSetting::dark);
    for (const auto& c : cases) {
        NativeStatusBadge badge(QStringLiteral("Here"), c.tone);
        EXPECT_EQ(badge.textColor().rgb(), c.text.rgb());
        EXPECT_EQ(badge.fillColor().rgb(), c.fill.rgb());
    }
    NativeStatusBadge empty(QString(), NativeStatusBadge::Tone::here);
    EXPECT_EQ(empty.sizeHint(), QSize(20, 22));
    ViewEnvironment::shared().setIncreasedContrast(true);
    EXPECT_EQ(empty.textColor(), NativeCreationStyle::ink(ColorScheme::dark));
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility3);
    EXPECT_EQ(NativeStatusBadge(QStringLiteral("Away"), NativeStatusBadge::Tone::away).sizeHint().height(), 22);
}

TEST_F(NativeKitViewTest, StartupPhases)
{
    int retries = 0;
    auto retry = [&]() -> QCoro::Task<void> {
        ++retries;
        co_return;
    };
    NativeStartupView failed(NativeStartupPhase::failed, retry);
    show(&failed, QSize(400, 400));
    EXPECT_EQ(failed.objectName(), QStringLiteral("startup.restoring"));
    auto* button = find<NativeButton>(&failed, QStringLiteral("startup.retry"));
    click(button);
    click(button);
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(button->isEnabled());
    NativeStartupView restoring(NativeStartupPhase::restoring, retry);
    show(&restoring, QSize(400, 400));
    EXPECT_EQ(restoring.findChild<QWidget*>(QStringLiteral("startup.retry")), nullptr);
    EXPECT_TRUE(near(pixel(&restoring, QPoint(2, 2)), NativeCreationStyle::paper(ColorScheme::light)));
}

TEST_F(NativeKitViewTest, WaitingStepsShowTheirStateAndStackAtAccessibilitySizes)
{
    using S = NativeWaitingStep::State;
    EXPECT_EQ(NativeWaitingStep::stateFromRawValue(QStringLiteral("active")), S::active);
    EXPECT_EQ(NativeWaitingStep::stateFromRawValue(QStringLiteral("Active")), std::nullopt);
    NativeWaitingStage stage(QStringLiteral("Creating Mochi"), std::nullopt,
                             {{QStringLiteral("a"), QStringLiteral("Photos"), S::complete},
                              {QStringLiteral("b"), QStringLiteral("Voice"), S::failed},
                              {QStringLiteral("c"), QStringLiteral("Room"), S::pending}});
    show(&stage, QSize(420, 600));
    auto* failed = find<NativeWaitingStepRow>(&stage, QStringLiteral("native.waiting.step.b"));
    EXPECT_EQ(failed->statusText()->text(), QStringLiteral("Stopped here"));
    EXPECT_EQ(failed->statusText()->foregroundColor(), NativeCreationStyle::rust(ColorScheme::light));
    EXPECT_EQ(failed->titleText()->font().weight(), QFont::DemiBold);
    auto* pending = find<NativeWaitingStepRow>(&stage, QStringLiteral("native.waiting.step.c"));
    EXPECT_EQ(pending->statusText(), nullptr);
    EXPECT_EQ(pending->titleText()->foregroundColor(), NativeCreationStyle::mutedInk(ColorScheme::light));
    EXPECT_EQ(pending->accessibleDescription(), QStringLiteral("Waiting"));
    ViewEnvironment::shared().setIncreasedContrast(true);
    EXPECT_EQ(pending->titleText()->foregroundColor(), NativeCreationStyle::ink(ColorScheme::light));
    EXPECT_FALSE(failed->stacked());
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility1);
    EXPECT_TRUE(failed->stacked());
}

TEST_F(NativeKitViewTest, PagesSetTheirButtonDefaultsAndWidths)
{
    NativeSettingsPage settings;
    auto* inside = new NativeButton(QStringLiteral("Save"));
    settings.column()->addWidget(inside);
    show(&settings, QSize(1000, 500));
    EXPECT_EQ(settings.columnHost()->width(), 640);
    EXPECT_GE(inside->height(), 40); // the secondary action body
    NativeUIPage page;
    auto* plain = new NativeButton(QStringLiteral("Edit"));
    page.addSection(plain);
    show(&page, QSize(599, 400));
    EXPECT_EQ(page.pageMargins(), QMarginsF(16, 24, 16, 24));
    EXPECT_EQ(plain->height(), 32); // the tertiary body
    page.resize(600, 400);
    EXPECT_EQ(page.pageMargins(), QMarginsF(32, 32, 32, 32));
}

TEST_F(NativeKitViewTest, TitleBarDoubleClickFollowsThePreference)
{
    EXPECT_EQ(nativeWindowTitleAction(QStringLiteral("Minimize")), NativeWindowTitleAction::minimize);
    EXPECT_EQ(nativeWindowTitleAction(QStringLiteral("None")), NativeWindowTitleAction::none);
    EXPECT_EQ(nativeWindowTitleAction(QStringLiteral("minimize")), NativeWindowTitleAction::zoom);
    EXPECT_EQ(nativeWindowTitleAction(std::nullopt), NativeWindowTitleAction::zoom);

    QWidget window;
    auto* header = new QWidget(&window);
    header->setGeometry(0, 0, 400, 52);
    auto* button = new NativeButton(QStringLiteral("Back"), header);
    button->move(4, 4);
    int zooms = 0;
    std::optional<QString> preference;
    auto* hook = NativeWindowTitleBarActions::install(header, [&] { return preference; });
    hook->setZoom([&](QWidget*) { ++zooms; });
    show(&window, QSize(400, 300));
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    EXPECT_EQ(zooms, 1);
    int clicks = 0;
    QObject::connect(button, &NativeButton::clicked, [&] { ++clicks; });
    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(zooms, 1);
    preference = QStringLiteral("None");
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    EXPECT_EQ(zooms, 1);
}

TEST_F(NativeKitViewTest, EveryIllustrationIsAPictureInBothSchemes)
{
    ASSERT_EQ(allIllustrationNames().size(), 47);
    for (NativeIllustrationName name : allIllustrationNames()) {
        EXPECT_EQ(illustrationName(rawValue(name)), name);
        ASSERT_TRUE(NativeIllustrations::exists(name)) << rawValue(name).toStdString();
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            NativeIllustrations::paint(painter, name, QRectF(0, 0, 60, 60), scheme);
            painter.end();
            QSet<QRgb> colours;
            for (int y = 0; y < 60; y += 3)
                for (int x = 0; x < 60; x += 3)
                    colours.insert(image.pixel(x, y));
            EXPECT_GE(colours.size(), 4) << rawValue(name).toStdString(); // not blank, not one box
        }
    }
    EXPECT_EQ(illustrationName(QStringLiteral("photoWall")), std::nullopt);
    EXPECT_EQ(illustrationName(QStringLiteral("photo-wall")), NativeIllustrationName::photoWall);
}

TEST_F(NativeKitViewTest, SymbolsAreTintedAndUnknownNamesPaintNothing)
{
    const QPixmap mark = NativeSymbols::pixmap(QStringLiteral("checkmark"), 20, QColor(0xC74738), 2);
    EXPECT_EQ(mark.size(), QSize(40, 40));
    const QImage image = mark.toImage();
    bool tinted = false;
    for (int y = 0; y < image.height() && !tinted; ++y)
        for (int x = 0; x < image.width() && !tinted; ++x)
            tinted = image.pixelColor(x, y).alpha() == 255 && near(image.pixelColor(x, y), QColor(0xC74738));
    EXPECT_TRUE(tinted);
    const QImage unknown = NativeSymbols::pixmap(QStringLiteral("no.such.symbol"), 20, Qt::black, 1).toImage();
    for (int y = 0; y < unknown.height(); ++y)
        for (int x = 0; x < unknown.width(); ++x)
            ASSERT_EQ(unknown.pixelColor(x, y).alpha(), 0);
    // Every name the views use has an icon.
    for (const char* name :
         {"exclamationmark.circle", "xmark", "eye", "eye.slash", "chevron.right", "arrow.up.right", "heart.fill",
          "checkmark", "minus", "plus", "circle.dotted", "checkmark.circle.fill", "exclamationmark", "chevron.down"})
        EXPECT_TRUE(NativeSymbols::contains(QString::fromLatin1(name))) << name;
}

TEST_F(NativeKitViewTest, EnvironmentOverridesAndFallback)
{
    ViewEnvironment& env = ViewEnvironment::shared();
    EXPECT_EQ(env.colorScheme(), ColorScheme::light); // no portal answer
    env.setSystemColorScheme(ColorScheme::dark);
    EXPECT_EQ(env.colorScheme(), ColorScheme::dark);
    env.setAppearance(AppearanceSetting::light);
    EXPECT_EQ(env.colorScheme(), ColorScheme::light);
    QWidget outer;
    auto* inner = new QWidget(&outer);
    auto* text = new NativeText(QStringLiteral("Night"), NativeTypography(NativeTextRole::body, true), inner);
    ViewEnvironment::setForcedColorScheme(&outer, ColorScheme::dark);
    EXPECT_EQ(ViewEnvironment::values(inner).scheme, ColorScheme::dark);
    EXPECT_EQ(text->foregroundColor(), NativeCreationStyle::ink(ColorScheme::dark));
    ViewEnvironment::setForcedColorScheme(&outer, std::nullopt);
    EXPECT_EQ(text->foregroundColor(), NativeCreationStyle::ink(ColorScheme::light));
}

} // namespace
} // namespace palvine

#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

namespace palvine {
namespace {

class NativeSettingsTest : public test::ViewHarness {};

TEST_F(NativeSettingsTest, AppearanceAndTypeSizeFollowTheAppSettings)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("settings.json")));
    ViewEnvironment& env = ViewEnvironment::shared();
    env.followSettings(defaults);
    EXPECT_EQ(env.appearance(), AppearanceSetting::system);
    EXPECT_EQ(env.typeSize(), DynamicTypeSize::large);
    defaults.setString(QStringLiteral("appearance"), QStringLiteral("dark"));
    EXPECT_EQ(env.colorScheme(), ColorScheme::dark);
    defaults.setString(QStringLiteral("appearance"), QStringLiteral("Dark"));
    EXPECT_EQ(env.appearance(), AppearanceSetting::system);
    defaults.setString(QStringLiteral("typeSize"), QStringLiteral("accessibility2"));
    EXPECT_EQ(env.typeSize(), DynamicTypeSize::accessibility2);
    defaults.setString(QStringLiteral("typeSize"), QStringLiteral("huge"));
    EXPECT_EQ(env.typeSize(), DynamicTypeSize::large);
    QObject::disconnect(&defaults, nullptr, &env, nullptr);
}

} // namespace
} // namespace palvine
