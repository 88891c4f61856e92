#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeChoiceControls.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "tests/support/ViewHarness.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <functional>
#include <memory>

namespace palvine {
namespace {

class NativeAccessibilityTest : public test::ViewHarness {};

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

TEST_F(NativeAccessibilityTest, AToggleIsASwitchNamedByItsLabelWithItsValue)
{
    for (const bool labelVisible : {true, false}) {
        NativeToggle toggle(QStringLiteral("Sound"), QStringLiteral("Plays cues"), labelVisible);
        show(&toggle);
        QAccessibleInterface* iface = accessible(&toggle);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Sound"));
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_FALSE(iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(toggle.isChecked());
        EXPECT_TRUE(iface->state().checked);
    }
}

TEST_F(NativeAccessibilityTest, SegmentedControlsAreTabListsWithTheChosenSegmentSelected)
{
    const NativeOptions options{{QStringLiteral("day"), QStringLiteral("Day")},
                                {QStringLiteral("week"), QStringLiteral("Week")}};
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QString prefix;
    };
    const Case cases[] = {
        {"compact", [&] { return new NativeUISegmentedControl(options, QStringLiteral("day")); },
         QStringLiteral("native.segment.")},
        {"full", [&] { return new NativeSegmentedControl(QStringLiteral("Range"), options, QStringLiteral("day")); },
         QStringLiteral("native.segmented.")},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> control(c.make());
        show(control.get());
        EXPECT_EQ(accessible(control.get())->role(), QAccessible::PageTabList) << c.name;
        auto* day = control->findChild<NativeButton*>(c.prefix + QStringLiteral("day"));
        auto* week = control->findChild<NativeButton*>(c.prefix + QStringLiteral("week"));
        ASSERT_TRUE(day && week) << c.name;
        EXPECT_EQ(accessible(week)->role(), QAccessible::PageTab) << c.name;
        EXPECT_EQ(accessible(week)->text(QAccessible::Name), QStringLiteral("Week")) << c.name;
        EXPECT_TRUE(accessible(day)->state().selected) << c.name;
        EXPECT_FALSE(accessible(week)->state().selected) << c.name;
        accessible(week)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(accessible(day)->state().selected) << c.name;
        EXPECT_TRUE(accessible(week)->state().selected) << c.name;
    }
    NativeButton plain(QStringLiteral("Plain"));
    EXPECT_NE(accessible(&plain)->role(), QAccessible::PageTab) << "other buttons stay buttons";
}

} // namespace
} // namespace palvine
