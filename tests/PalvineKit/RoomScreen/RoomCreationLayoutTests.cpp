#include "PalvineKit/RoomScreen/NativeRoomChoices.h"
#include "PalvineKit/RoomScreen/NativeRoomCreationLayout.h"
#include "PalvineKit/RoomScreen/NativeRoomField.h"
#include "PalvineKit/RoomScreen/NativeRoomSecondaryActionStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QLabel>
#include <QLineEdit>

namespace palvine {
namespace {

class RoomCreationLayoutTest : public test::ViewHarness {
protected:
    static std::unique_ptr<NativeRoomCreationLayout> layout(bool busy = false)
    {
        auto view = std::make_unique<NativeRoomCreationLayout>(QStringLiteral("New song"), busy, 360);
        view->addControl(new NativeRoomChoices(
            QStringLiteral("MOOD"),
            {{QStringLiteral("calm"), QStringLiteral("Calm")}, {QStringLiteral("bright"), QStringLiteral("Bright")}},
            QStringLiteral("calm"), false));
        auto* field = new QLineEdit(QStringLiteral("A song for rainy days"));
        NativeRoomField::apply(field);
        view->addControl(field);
        auto* preview = new QLabel(QStringLiteral("Your song will appear here."));
        view->addPreview(preview);
        view->addFooter(new NativeButton(QStringLiteral("Cancel")));
        view->addFooter(new NativeButton(QStringLiteral("Make the song")));
        return view;
    }
};

TEST_F(RoomCreationLayoutTest, TheControlsPaneFollowsTheWidthRule)
{
    struct Case {
        int width;
        bool accessibility;
        double expected;
    };
    const Case cases[] = {
        {1000, false, 360}, {500, false, 300}, {300, false, 200}, {300, true, 150}, {150, false, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.accessibility ? " accessibility" : ""));
        EXPECT_DOUBLE_EQ(NativeRoomCreationLayout::controlsWidth(c.width, c.accessibility, 360), c.expected);
        ViewEnvironment::shared().setTypeSize(c.accessibility ? DynamicTypeSize::accessibility2
                                                              : DynamicTypeSize::large);
        auto view = layout();
        show(view.get(), QSize(c.width, 420));
        EXPECT_EQ(view->controlsPane()->width(), static_cast<int>(c.expected));
        if (c.width >= 300) {
            EXPECT_GT(view->previewPane()->width(), 0);
        }
    }
}

TEST_F(RoomCreationLayoutTest, FooterStacksWhenItDoesNotFitAndBusyOnlyShowsTheIndicator)
{
    auto view = layout(false);
    show(view.get(), QSize(720, 420));
    save(view.get(), QStringLiteral("room-creation-layout"));
    EXPECT_TRUE(view->footerInline());
    auto* title = find(view.get(), QStringLiteral("creation.title"));
    const QPoint at = title->pos();
    EXPECT_FALSE(view->busyIndicator()->isVisible());
    view->setBusy(true);
    settle();
    EXPECT_TRUE(view->busyIndicator()->isVisible());
    EXPECT_EQ(title->pos(), at) << "the title does not move";

    view->resize(200, 420);
    settle();
    EXPECT_FALSE(view->footerInline());
    QList<NativeButton*> buttons = find(view.get(), QStringLiteral("creation.footer"))->findChildren<NativeButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->x(), buttons[1]->x()) << "stacked, leading-aligned";
    EXPECT_EQ(buttons[1]->y() - buttons[0]->geometry().bottom() - 1, 10);
    save(view.get(), QStringLiteral("room-creation-layout-narrow"));
    view->resize(720, 420);
    settle();
    EXPECT_TRUE(view->footerInline());
    EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 12);
}

TEST_F(RoomCreationLayoutTest, FooterButtonLook)
{
    NativeButtonState state;
    const auto body = NativeRoomSecondaryActionStyle{}.body();
    EXPECT_GE(body->sizeHint({QStringLiteral("Go"), {}}, state).height(), 38);
    struct Case {
        bool enabled;
        bool pressed;
        double opacity;
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 0.8}, Case{false, false, 0.45}}) {
        state.env.enabled = c.enabled;
        state.pressed = c.pressed;
        EXPECT_DOUBLE_EQ(body->opacity(state), c.opacity);
    }
}

} // namespace
} // namespace palvine
