#include "PalvineKit/RoomScreen/NativeRoomChipStyle.h"
#include "PalvineKit/RoomScreen/NativeRoomChoices.h"
#include "PalvineKit/RoomScreen/NativeRoomField.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace palvine {
namespace {

class RoomChoicesTest : public test::ViewHarness {
protected:
    static QList<NativeRoomChoice> moods(int count)
    {
        const char* names[] = {"Calm", "Bright", "Dreamy", "Wistful", "Playful", "Stormy", "Tender", "Brave"};
        QList<NativeRoomChoice> options;
        for (int i = 0; i < count; ++i)
            options << NativeRoomChoice{QStringLiteral("m%1").arg(i), QString::fromLatin1(names[i])};
        return options;
    }
};

TEST_F(RoomChoicesTest, TapsReportTheOptionAndChipsFollowTheSelection)
{
    NativeRoomChoices choices(QStringLiteral("MOOD"), moods(3), QString(), false);
    QSignalSpy taps(&choices, &NativeRoomChoices::selectionChanged);
    const auto follow =
        QObject::connect(&choices, &NativeRoomChoices::selectionChanged, &choices, &NativeRoomChoices::setSelection);
    show(&choices, QSize(360, 0));
    auto checked = [&] {
        QStringList on;
        for (NativeButton* chip : choices.chips())
            if (chip->isChecked())
                on << chip->objectName();
        return on;
    };
    EXPECT_TRUE(checked().isEmpty()) << "an empty selection selects no chip";
    click(choices.chips()[1]);
    EXPECT_EQ(checked(), QStringList({QStringLiteral("room.choice.m1")}));
    click(choices.chips()[1]);
    EXPECT_EQ(taps.size(), 2) << "the selected chip writes its value again";
    EXPECT_EQ(checked(), QStringList({QStringLiteral("room.choice.m1")})) << "there is no way to clear it";
    choices.setSelection(QStringLiteral("nobody"));
    EXPECT_TRUE(checked().isEmpty());
    // A chip the caller does not follow stays as the selection says.
    QObject::disconnect(follow);
    click(choices.chips()[0]);
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(taps.last().at(0).toString(), QStringLiteral("m0"));
}

TEST_F(RoomChoicesTest, InlineOnlyWhenTheChipsFitOneRow)
{
    struct Case {
        bool inlineTitle;
        int options;
        int width;
        bool beside;
        int rows;
        const char* shot;
    };
    const Case cases[] = {
        {true, 2, 400, true, 1, "room-choices-inline"},
        {true, 8, 400, false, 2, "room-choices-wrapped"},
        {false, 2, 400, false, 1, nullptr},
        {true, 0, 200, true, 0, nullptr},
        {false, 0, 200, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inlineTitle << " " << c.options << " options at " << c.width);
        NativeRoomChoices choices(QStringLiteral("MOOD"), moods(c.options), QStringLiteral("m1"), c.inlineTitle);
        choices.resize(c.width, choices.heightForWidth(c.width));
        show(&choices, QSize(c.width, choices.heightForWidth(c.width)));
        EXPECT_EQ(choices.arrangedInline(), c.beside);
        QSet<int> rows;
        for (NativeButton* chip : choices.chips()) {
            rows << chip->y();
            EXPECT_LE(chip->geometry().right(), c.width) << "chips wrap at the width";
            EXPECT_GE(chip->height(), 28);
            if (c.beside) {
                EXPECT_GE(chip->x(), NativeRoomChoices::inlineTitleWidth + 8);
            } else {
                EXPECT_GE(chip->y(), choices.title()->geometry().bottom() + 6);
            }
        }
        EXPECT_EQ(rows.size(), c.rows);
        if (c.beside) {
            EXPECT_EQ(choices.title()->width(), NativeRoomChoices::inlineTitleWidth);
        }
        if (c.shot)
            save(&choices, QString::fromLatin1(c.shot));
    }
}

TEST_F(RoomChoicesTest, ADisabledListDimsAndIgnoresTaps)
{
    NativeRoomChoices choices(QStringLiteral("STYLE"), moods(2), QStringLiteral("m0"), false);
    QSignalSpy taps(&choices, &NativeRoomChoices::selectionChanged);
    choices.setEnabled(false);
    show(&choices, QSize(300, 0));
    click(choices.chips()[1]);
    EXPECT_TRUE(taps.isEmpty());
    EXPECT_FALSE(choices.chips()[1]->state().env.enabled);

    struct Case {
        bool enabled;
        bool pressed;
        double opacity;
    };
    for (const Case& c :
         {Case{true, false, 1}, Case{true, true, 0.8}, Case{false, false, 0.55}, Case{false, true, 0.55}}) {
        NativeButtonState state;
        state.env.enabled = c.enabled;
        state.pressed = c.pressed;
        for (bool selected : {false, true})
            EXPECT_DOUBLE_EQ(NativeRoomChipStyle{selected}.body()->opacity(state), c.opacity);
    }
}

TEST_F(RoomChoicesTest, FieldsTurnWarmRedWhileFocused)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* title = new QLineEdit(&form);
    title->setPlaceholderText(QStringLiteral("Song title"));
    auto* notes = new QPlainTextEdit(&form);
    notes->setPlainText(QStringLiteral("A slow song about the sea."));
    column->addWidget(title);
    column->addWidget(notes);
    NativeRoomField* titleLook = NativeRoomField::apply(title, true);
    NativeRoomField* notesLook = NativeRoomField::apply(notes);
    show(&form, QSize(320, 200));
    form.activateWindow();

    const int large = title->font().pixelSize();
    EXPECT_EQ(title->font().weight(), QFont::Bold);
    EXPECT_EQ(large, 19);
    EXPECT_EQ(notes->font().pixelSize(), 14);

    title->setFocus();
    settle();
    EXPECT_TRUE(titleLook->focused());
    EXPECT_DOUBLE_EQ(titleLook->borderWidth(), 1.5);
    EXPECT_TRUE(
        test::near(pixel(title, QPoint(title->width() / 2, 0)), NativeCreationStyle::warmRed(ColorScheme::light), 40));
    save(&form, QStringLiteral("room-fields"));

    notes->setFocus();
    settle();
    EXPECT_FALSE(titleLook->focused());
    EXPECT_TRUE(notesLook->focused());
    EXPECT_DOUBLE_EQ(titleLook->borderWidth(), 1);

    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility1);
    settle();
    EXPECT_GT(title->font().pixelSize(), large) << "the title look grows with the text size";
    EXPECT_GT(notes->font().pixelSize(), 14);
}

} // namespace
} // namespace palvine
