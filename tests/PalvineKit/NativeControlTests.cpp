#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeChoiceControls.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/ViewHarness.h"

#include <QLabel>
#include <QTest>

namespace palvine {
namespace {

using test::near;

class NativeControlTest : public test::ViewHarness {};

TEST_F(NativeControlTest, ToggleRowFlipsAnywhereAndDrawsTheTrack)
{
    NativeToggle toggle(QStringLiteral("Reminders"),
                        QStringLiteral("A long hint that explains what the reminders do and wraps onto lines."));
    show(&toggle, QSize(320, 80));
    EXPECT_FALSE(toggle.isChecked());
    const QPoint track(toggle.width() - 24, toggle.height() / 2 - 12); // above the knob
    EXPECT_TRUE(near(pixel(&toggle, track), NativeCreationStyle::hairline(ColorScheme::light)));
    QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); // on the title
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(near(pixel(&toggle, track), NativeCreationStyle::primaryFace()));
    ViewEnvironment::shared().setAppearance(AppearanceSetting::dark);
    EXPECT_TRUE(near(pixel(&toggle, track), NativeCreationStyle::primaryFace()));
    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(toggle.isChecked());
}

TEST_F(NativeControlTest, SecureFieldRevealsAndHides)
{
    NativeLabelledField field(QStringLiteral("Password"), QStringLiteral("Enter it"), true);
    show(&field, QSize(320, 90));
    field.lineEdit()->setText(QStringLiteral("s3cret"));
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    auto* reveal = find<NativeButton>(&field, QStringLiteral("native.field.reveal"));
    EXPECT_EQ(reveal->text(), QStringLiteral("Show password"));
    click(reveal);
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(reveal->text(), QStringLiteral("Hide password"));
    EXPECT_EQ(field.lineEdit()->accessibleName(), QStringLiteral("Password"));
}

TEST_F(NativeControlTest, ChipsRowOrColumnAndSheetBeyondFour)
{
    NativeChipGroup chips(
        QStringLiteral("Tone"),
        {{QStringLiteral("a"), QStringLiteral("Gentle")}, {QStringLiteral("b"), QStringLiteral("Playful")}},
        QStringLiteral("b"));
    show(&chips, QSize(400, 100));
    EXPECT_FALSE(chips.stacked());
    click(find<NativeButton>(&chips, QStringLiteral("native.chip.a")));
    EXPECT_EQ(chips.selection(), QStringLiteral("a"));
    chips.resize(120, 200);
    settle();
    EXPECT_TRUE(chips.stacked());

    QWidget window;
    NativeOptions five;
    for (int i = 0; i < 5; ++i)
        five.append({QString::number(i), QStringLiteral("Option %1").arg(i)});
    auto* many = new NativeChipGroup(QStringLiteral("Pick"), five, QStringLiteral("9"), &window);
    show(&window, QSize(800, 600));
    many->resize(400, many->sizeHint().height());
    EXPECT_TRUE(many->chips().isEmpty());
    EXPECT_FALSE(many->row()->detailText()->isVisible());
    click(many->row());
    ASSERT_NE(many->sheetHost(), nullptr);
    click(find<NativeButton>(many->sheetHost(), QStringLiteral("native.chipGroup.option.3")));
    EXPECT_EQ(many->selection(), QStringLiteral("3"));
    EXPECT_EQ(many->row()->detailText()->text(), QStringLiteral("Option 3"));
}

TEST_F(NativeControlTest, SegmentedControlsSelectAndSlide)
{
    NativeUISegmentedControl compact(
        {{QStringLiteral("day"), QStringLiteral("Day")}, {QStringLiteral("week"), QStringLiteral("Week")}},
        QStringLiteral("day"));
    show(&compact);
    EXPECT_GE(find<NativeButton>(&compact, QStringLiteral("native.segment.week"))->height(), 32);
    click(find<NativeButton>(&compact, QStringLiteral("native.segment.week")));
    EXPECT_EQ(compact.selection(), QStringLiteral("week"));

    NativeSegmentedControl full(QStringLiteral("Grouping"),
                                {{QStringLiteral("a"), QStringLiteral("One")},
                                 {QStringLiteral("b"), QStringLiteral("Two")},
                                 {QStringLiteral("c"), QStringLiteral("Three")}},
                                QStringLiteral("b"));
    show(&full, QSize(360, 40));
    auto* third = find<NativeButton>(&full, QStringLiteral("native.segmented.c"));
    click(third);
    EXPECT_TRUE(full.animating());
    ViewEnvironment::shared().setReduceMotion(true);
    click(find<NativeButton>(&full, QStringLiteral("native.segmented.a")));
    EXPECT_FALSE(full.animating());
    EXPECT_EQ(full.pillRect(), QRectF(find<NativeButton>(&full, QStringLiteral("native.segmented.a"))->geometry()));
    full.setSelection(QStringLiteral("zzz"));
    EXPECT_TRUE(full.pillRect().isEmpty());
}

TEST_F(NativeControlTest, NumberControlClampsAndStacksAtAccessibilitySizes)
{
    const struct {
        int value, minimum, maximum, step;
        bool plus; // press plus, else minus
        int expected;
        bool minusEnabled, plusEnabled;
    } cases[] = {
        {0, 0, 600, 1, true, 1, true, true},    {60, 5, 60, 5, false, 55, true, true},
        {9, 0, 10, 4, true, 10, true, false},   {2, 0, 10, 4, false, 0, false, true},
        {12, 0, 10, 1, false, 11, true, false},
    };
    for (const auto& c : cases) {
        NativeNumberControl control(QStringLiteral("Minutes"), c.value, c.minimum, c.maximum, c.step);
        show(&control, QSize(360, 60));
        click(c.plus ? control.plusButton() : control.minusButton());
        EXPECT_EQ(control.value(), c.expected);
        EXPECT_EQ(control.minusButton()->isEnabled(), c.minusEnabled) << c.value;
        EXPECT_EQ(control.plusButton()->isEnabled(), c.plusEnabled) << c.value;
    }
    NativeNumberControl control(QStringLiteral("Minutes"), 1, 0, 10, 1);
    show(&control, QSize(360, 60));
    EXPECT_FALSE(control.stacked());
    EXPECT_EQ(find<NativeText>(&control, QStringLiteral("native.number.value"))->width(), 72);
    EXPECT_EQ(control.plusButton()->accessibleName(), QStringLiteral("Increase Minutes"));
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility2);
    EXPECT_TRUE(control.stacked());
    EXPECT_GT(find<NativeText>(&control, QStringLiteral("native.number.value"))->width(), 72);
}

TEST_F(NativeControlTest, SkeletonRevealsAfterOneSecondOnScreen)
{
    auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    NativeSkeleton skeleton(QStringLiteral("Loading"), 0);
    EXPECT_EQ(skeleton.cardCount(), 1);
    show(&skeleton, QSize(200, 300));
    clock->advance(std::chrono::milliseconds(900));
    settle();
    EXPECT_FALSE(skeleton.revealed());
    EXPECT_TRUE(skeleton.accessibleName().isEmpty());
    clock->advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_TRUE(skeleton.revealed());
    EXPECT_EQ(skeleton.accessibleName(), QStringLiteral("Loading"));
    // The 280-point bar takes the 168 points between the card's insets.
    EXPECT_TRUE(near(pixel(&skeleton, QPoint(16 + 160, 16 + 104 + 12 + 18 + 12 + 6)),
                     NativeCreationStyle::canvas(ColorScheme::light)));
    EXPECT_TRUE(near(pixel(&skeleton, QPoint(16 + 120, 16 + 104 + 12 + 18 + 12 + 12 + 12 + 6)),
                     NativeCreationStyle::card(ColorScheme::light)));

    NativeSkeleton quick(QStringLiteral("Loading"), 3);
    show(&quick, QSize(200, 700));
    quick.hide();
    clock->advance(std::chrono::seconds(2));
    settle();
    EXPECT_FALSE(quick.revealed());
    Clock::setShared(nullptr);
}

TEST_F(NativeControlTest, NavigationRowMarksAndTapArea)
{
    NativeNavigationRow row(QStringLiteral("Privacy"), QString(), QStringLiteral("lock"), true);
    show(&row, QSize(300, 56));
    EXPECT_GE(row.sizeHint().height(), 56);
    EXPECT_FALSE(row.detailText()->isVisible());
    EXPECT_EQ(row.trailingSymbol(), QStringLiteral("arrow.up.right"));
    int clicks = 0;
    QObject::connect(&row, &NativeNavigationRow::clicked, [&] { ++clicks; });
    QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(row.width() - 30, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(NativeControlTest, SheetHostDismissesUnlessBlocked)
{
    QWidget window;
    show(&window, QSize(900, 700));
    bool closed = false;
    auto* sheet = new NativeSheet(QStringLiteral("Settings"), NativeSheetWidth::standard, [&] { closed = true; });
    auto* host = NativeSheetHost::present(&window, sheet, true);
    settle();
    EXPECT_EQ(sheet->width(), 720 > 900 - 48 ? 852 : 720);
    QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(host->isVisible());
    click(find<NativeButton>(sheet, QStringLiteral("native.sheet.close")));
    EXPECT_TRUE(closed);
    EXPECT_EQ(find<NativeButton>(sheet, QStringLiteral("native.sheet.close"))->text(), QStringLiteral("Close"));
    host->setBlocksDismissal(false);
    bool dismissed = false;
    QObject::connect(host, &NativeSheetHost::dismissed, [&] { dismissed = true; });
    QTest::keyClick(host, Qt::Key_Escape);
    EXPECT_TRUE(dismissed);
}

} // namespace
} // namespace palvine

namespace palvine {
namespace {

class NativeFieldSurfaceTest : public test::ViewHarness {};

TEST_F(NativeFieldSurfaceTest, BorderFollowsFocusAndContrast)
{
    NativeInputStyle style;
    style.fieldSurface = true;
    QWidget window;
    auto* field = new NativeTextInput(QStringLiteral("Name"), style, &window);
    auto* other = new QLineEdit(&window);
    field->setGeometry(0, 0, 200, 48);
    other->setGeometry(0, 60, 200, 30);
    show(&window, QSize(220, 100));
    window.activateWindow();
    other->setFocus();
    settle();
    const QPoint edge(100, 0);
    EXPECT_TRUE(near(pixel(field, edge), NativeCreationStyle::hairline(ColorScheme::light), 6));
    field->lineEdit()->setFocus();
    settle();
    EXPECT_TRUE(near(pixel(field, edge), NativeCreationStyle::coral(ColorScheme::light), 6));
    ViewEnvironment::shared().setIncreasedContrast(true);
    EXPECT_TRUE(near(pixel(field, edge), NativeCreationStyle::ink(ColorScheme::light), 6));
}

} // namespace
} // namespace palvine

#include "PalvineKit/ViewKit/NativeDisclosureGroup.h"

namespace palvine {
namespace {

class NativeDisclosureTest : public test::ViewHarness {};

TEST_F(NativeDisclosureTest, HeaderExpandsAndCollapses)
{
    auto* content = new QLabel(QStringLiteral("Inside"));
    NativeDisclosureGroup group(QStringLiteral("Advanced"), QStringLiteral("slider.horizontal.3"), QColor(0xB5523F),
                                content);
    show(&group, QSize(320, 48));
    EXPECT_GE(group.header()->height(), 48);
    EXPECT_FALSE(content->isVisibleTo(&group));
    QTest::mouseClick(group.header(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(group.header()->width() - 40, 10)); // the empty part
    EXPECT_TRUE(group.isExpanded());
    EXPECT_TRUE(group.animating());
    ViewEnvironment::shared().setReduceMotion(true);
    click(group.header());
    EXPECT_FALSE(group.isExpanded());
    EXPECT_FALSE(group.animating());
    EXPECT_FALSE(content->isVisibleTo(&group));
}

} // namespace
} // namespace palvine

#include "PalvineKit/ViewKit/NativeNavigationStack.h"

#include <QPointer>

namespace palvine {
namespace {

TEST(NativeNavigationStack, PushPopAndKeepTheRoot)
{
    auto* root = new QWidget;
    NativeNavigationStack stack(root);
    QPointer<QWidget> first = new QWidget;
    stack.push(first);
    stack.push(new QWidget);
    EXPECT_EQ(stack.depth(), 3);
    EXPECT_TRUE(stack.pop());
    EXPECT_EQ(stack.top(), first.data());
    stack.popToRoot();
    EXPECT_EQ(stack.top(), root);
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(stack.depth(), 1);
}

} // namespace
} // namespace palvine
