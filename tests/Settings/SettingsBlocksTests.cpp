#include "PalvineKit/NativeToolPicker/NativeToolPicker.h"
#include "PalvineKit/Settings/NativeLanguageView.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Settings/NativeSettingsTabs.h"
#include "PalvineKit/Settings/NativeSettingsToggleRow.h"
#include "PalvineKit/Settings/NativeSettingsVolumeRow.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "Platform/UserDefaults.h"
#include "tests/support/ViewHarness.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace palvine {
namespace {

class SettingsBlocksTest : public test::ViewHarness {};

TEST_F(SettingsBlocksTest, TheLeadingMarkIsASymbolTileAnIllustrationTileOrNothing)
{
    const struct {
        std::optional<NativeIllustrationName> illustration;
        int textLeft;
        const char* tileSymbol;
    } cases[] = {
        {std::nullopt, 0, ""},
        {NativeIllustrationName::sound, 28 + 12, "speaker.wave.2"},
        {NativeIllustrationName::account, 28 + 12, "lock"},
        {NativeIllustrationName::exportArt, 28 + 12, "square.and.arrow.down"},
        {NativeIllustrationName::reminders, 28 + 12, "bell"},
        {NativeIllustrationName::gifts, 40 + 12, ""},
        {NativeIllustrationName::focus, 40 + 12, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.textLeft);
        NativeSettingsRow row(QStringLiteral("Voice"), std::nullopt, entry.illustration);
        show(&row, {400, 60});
        EXPECT_EQ(row.titleText()->mapTo(&row, QPoint()).x(), entry.textLeft);
        if (entry.illustration) {
            EXPECT_EQ(NativeSettingsRow::tileSymbol(*entry.illustration), QString::fromLatin1(entry.tileSymbol));
        }
        if (QString::fromLatin1(entry.tileSymbol).isEmpty())
            continue;
        // The sand tile behind the symbol.
        EXPECT_TRUE(test::near(pixel(&row, {2, 30}), NativeCreationStyle::sand(ColorScheme::light)));
    }
}

TEST_F(SettingsBlocksTest, TheTrailingControlMovesUnderTheTextsWhenTheyDoNotFit)
{
    auto* button = new QWidget;
    button->setFixedSize(160, 30);
    NativeSettingsRow row(QStringLiteral("A title long enough to need most of a narrow row"), QStringLiteral("Detail"),
                          std::nullopt, false, button);
    show(&row, {700, 60});
    EXPECT_FALSE(row.stacked());
    EXPECT_EQ(button->geometry().right(), row.width() - 1);

    row.resize(280, row.heightForWidth(280));
    settle();
    EXPECT_TRUE(row.stacked());
    EXPECT_EQ(button->x(), 0);
    EXPECT_GT(button->y(), row.detailText()->mapTo(&row, QPoint()).y());
    EXPECT_GE(row.height(), row.detailText()->mapTo(&row, QPoint()).y() + 12 + 30);
}

TEST_F(SettingsBlocksTest, DestructiveTitlesAreRedAndOnlyActionRowsReact)
{
    int runs = 0;
    std::unique_ptr<NativeSettingsRow> action(
        NativeSettingsRow::actionRow(QStringLiteral("Delete"), true, [&runs] { ++runs; }));
    show(action.get(), {400, 44});
    ASSERT_NE(action->titleButton(), nullptr);
    EXPECT_EQ(action->titleText()->foregroundColor(), NativeCreationStyle::rust(ColorScheme::light));
    click(action->titleButton());
    EXPECT_EQ(runs, 1);

    NativeSettingsRow plain(QStringLiteral("Delete"), std::nullopt, std::nullopt, true);
    show(&plain, {400, 44});
    EXPECT_EQ(plain.titleButton(), nullptr);
    EXPECT_EQ(plain.titleText()->foregroundColor(), NativeCreationStyle::rust(ColorScheme::light));
    NativeSettingsRow ordinary(QStringLiteral("Voice"));
    EXPECT_EQ(ordinary.titleText()->foregroundColor(), NativeCreationStyle::ink(ColorScheme::light));
    EXPECT_GE(ordinary.heightForWidth(400), NativeSettingsRow::minimumRowHeight);
}

TEST_F(SettingsBlocksTest, OnlyTheSwitchFlipsAToggleRow)
{
    NativeSettingsToggleRow row(QStringLiteral("Voice"), QStringLiteral("Speaks replies"), std::nullopt, false);
    QSignalSpy toggled(&row, &NativeSettingsToggleRow::toggled);
    show(&row, {400, 60});
    EXPECT_EQ(row.toggle()->text(), QStringLiteral("Voice"));
    EXPECT_EQ(row.toggle()->size(), QSize(48, 44));

    click(row.titleText());
    EXPECT_TRUE(toggled.isEmpty());
    click(row.toggle());
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_TRUE(toggled[0][0].toBool());
    EXPECT_TRUE(row.isOn());

    // A value set elsewhere moves the switch without reporting it.
    row.setOn(false);
    EXPECT_FALSE(row.isOn());
    EXPECT_EQ(toggled.size(), 1);
}

TEST_F(SettingsBlocksTest, VolumesShowWholePercentagesAndWriteValuesBetweenZeroAndOne)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0, "0%"}, {1, "100%"}, {0.333, "33%"}, {1.7, "100%"}, {-2, "0%"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        EXPECT_EQ(NativeSettingsVolumeRow::percentText(entry.value, QStringLiteral("en")),
                  QString::fromUtf8(entry.shown));
    }

    NativeSettingsVolumeRow row(QStringLiteral("Voice volume"), 0.9);
    QSignalSpy changed(&row, &NativeSettingsVolumeRow::valueChanged);
    show(&row, {400, 44});
    EXPECT_EQ(row.percentText()->text(), QStringLiteral("90%"));
    EXPECT_EQ(row.slider()->width(), 120);
    EXPECT_EQ(row.slider()->accessibleName(), QStringLiteral("Voice volume"));
    row.slider()->setValue(row.slider()->maximum());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(changed[0][0].toDouble(), 1.0);
    EXPECT_EQ(row.percentText()->text(), QStringLiteral("100%"));
    row.setValue(0.25);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(row.percentText()->text(), QStringLiteral("25%"));
}

TEST_F(SettingsBlocksTest, AGroupWithoutHeaderOrFooterIsTheSurfaceAlone)
{
    NativeSettingsGroup bare;
    bare.addRow(new NativeSettingsRow(QStringLiteral("Voice")));
    show(&bare, {400, 0});
    EXPECT_EQ(bare.surface()->geometry().top(), 0);
    EXPECT_EQ(bare.surface()->geometry().bottom(), bare.height() - 1);

    NativeSettingsGroup titled(QStringLiteral("Sound"));
    titled.addRow(new NativeSettingsRow(QStringLiteral("Voice")));
    show(&titled, {400, 0});
    auto* header = find<NativeText>(&titled, QStringLiteral("settings.group.header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("Sound"));
    EXPECT_EQ(titled.surface()->y(), header->geometry().bottom() + 1 + 8);
    // Rows are inset 16 at the sides.
    EXPECT_EQ(titled.surface()->findChild<NativeSettingsRow*>()->x(), 16);
}

TEST_F(SettingsBlocksTest, TheLanguagePageMarksTheStoredChoiceAndWritesAChoiceAtOnce)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    NativeLanguageView page(defaults);
    show(&page, {640, 600});
    const auto marked = [&page] {
        QStringList names;
        for (auto* row : page.findChildren<QAbstractButton*>()) {
            if (row->isChecked())
                names.append(row->objectName());
        }
        return names;
    };
    EXPECT_EQ(marked(), QStringList{QStringLiteral("language.system")});
    EXPECT_EQ(find<QAbstractButton>(&page, QStringLiteral("language.system"))->text(),
              QStringLiteral("System language"));

    click(find<QWidget>(&page, QStringLiteral("language.fr")));
    EXPECT_EQ(defaults.stringValue(NativeLanguageView::key), QStringLiteral("fr"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("language.fr")});
    save(&page, QStringLiteral("settings-language"));

    defaults.setString(NativeLanguageView::key, QStringLiteral("de"));
    EXPECT_TRUE(marked().isEmpty());
    click(find<QWidget>(&page, QStringLiteral("language.system")));
    EXPECT_EQ(defaults.stringValue(NativeLanguageView::key), QString());
}

TEST_F(SettingsBlocksTest, ThePickerShowsItsTitleWhenNoOptionMatchesAndWritesAChoice)
{
    const NativeOptions sizes{{QStringLiteral("s"), QStringLiteral("Small")},
                              {QStringLiteral("l"), QStringLiteral("Large")}};
    const struct {
        const char* title;
        NativeOptions options;
        const char* selection;
        const char* shown;
        const char* value;
    } cases[] = {
        {"Size", sizes, "l", "Large", "Large"},
        {"Size", sizes, "xl", "Size", "xl"},
        {"", sizes, "xl", "", "xl"},
        {"Size", {}, "s", "Size", "s"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.selection);
        NativeToolPicker picker(QString::fromLatin1(entry.title), entry.options, QString::fromLatin1(entry.selection));
        show(&picker, {240, 0});
        EXPECT_EQ(picker.trigger()->title(), QString::fromLatin1(entry.shown));
        EXPECT_EQ(picker.trigger()->accessibleDescription(), QString::fromLatin1(entry.value));
        click(picker.trigger());
        ASSERT_NE(picker.popover(), nullptr);
        int marked = 0;
        for (auto* row : picker.popover()->findChildren<NativeToolPickerButton*>())
            marked += row->symbolShown() ? 1 : 0;
        EXPECT_EQ(marked, QString::fromLatin1(entry.shown) == QString::fromLatin1(entry.value) ? 1 : 0);
        picker.popover()->close();
    }

    NativeToolPicker picker(QStringLiteral("Size"), sizes, QStringLiteral("s"));
    QSignalSpy chosen(&picker, &NativeToolPicker::selectionChanged);
    show(&picker, {240, 0});
    click(picker.trigger());
    QPointer<NativePopover> list = picker.popover();
    click(find<QWidget>(list, QStringLiteral("toolPicker.option.l")));
    settle();
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(picker.selection(), QStringLiteral("l"));
    EXPECT_EQ(picker.trigger()->title(), QStringLiteral("Large"));
    EXPECT_TRUE(list.isNull()) << "choosing closes the list";
}

TEST_F(SettingsBlocksTest, TheTabStripUnderlinesTheChoiceAndTurnsIntoAColumnWhenNarrow)
{
    NativeSettingsTabs strip({{QStringLiteral("a"), QStringLiteral("General"), QStringLiteral("sun.max")},
                              {QStringLiteral("b"), QStringLiteral("Sound"), QStringLiteral("speaker.wave.2")}},
                             QStringLiteral("nothing"));
    QSignalSpy chosen(&strip, &NativeSettingsTabs::selectionChanged);
    show(&strip, {400, 60});
    for (QAbstractButton* tab : strip.tabs())
        EXPECT_FALSE(tab->isChecked());
    EXPECT_FALSE(strip.stacked());
    QAbstractButton* sound = strip.tabs()[1];
    click(sound);
    EXPECT_EQ(strip.selection(), QStringLiteral("b"));
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(test::near(pixel(sound, {sound->width() / 2, sound->height() - 1}),
                           NativeCreationStyle::warmRed(ColorScheme::light)));
    click(sound);
    EXPECT_EQ(chosen.size(), 2) << "choosing the chosen tab sets it again";
    save(&strip, QStringLiteral("settings-tab-strip"));

    strip.resize(60, 200);
    settle();
    EXPECT_TRUE(strip.stacked());
    EXPECT_GT(strip.tabs()[1]->y(), strip.tabs()[0]->y());
}

} // namespace
} // namespace palvine
