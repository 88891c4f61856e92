#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/ViewHarness.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPointer>

namespace palvine {
namespace {

using Entry = NativePlaySheetEntry;
using Group = NativePlaySheetGroup;

NativePlaySheetEntry::End chevron(std::optional<int> count = std::nullopt)
{
    return {NativePlaySheetEntry::End::Kind::chevron, count, false};
}

Entry entry(const QString& id, QList<Entry> page = {})
{
    Entry made;
    made.id = id;
    made.title = id.toUpper();
    made.symbol = QStringLiteral("star");
    made.channel = QStringLiteral("neutral");
    made.end = chevron();
    made.page = std::move(page);
    return made;
}

QList<Entry> entries(const QStringList& ids)
{
    QList<Entry> made;
    for (const QString& id : ids)
        made << entry(id);
    return made;
}

QStringList ids(const QList<Entry>& list)
{
    QStringList result;
    for (const Entry& item : list)
        result << item.id;
    return result;
}

// Each section as "group:id,id,...".
QStringList sectionIDs(const QList<Group>& sections)
{
    QStringList result;
    for (const Group& section : sections)
        result << section.id + QLatin1Char(':') + ids(section.entries).join(QLatin1Char(','));
    return result;
}

TEST(PlaySheetArrangement, TopPicksStageEntryAndCutSections)
{
    const QStringList seven{"a", "b", "c", "d", "e", "f", "g"};
    struct Case {
        const char* name;
        QStringList candidates;
        QList<Entry> stage;
        QList<Group> groups;
        bool expand;
        QStringList top;
        QStringList sections;
    };
    const QList<Entry> guideWithPage{entry(QStringLiteral("guide"), entries({"x"}))};
    const Case cases[] = {
        {"six candidates: four picks, a group drops them",
         {"a", "b", "c", "d", "e", "f"},
         {},
         {{"g1", "One", entries({"a", "e", "z"})}},
         false,
         {"a", "b", "c", "d"},
         {"g1:e,z"}},
        {"stage entry leads the first group only",
         {},
         entries({"wave", "spin"}),
         {{"g1", "", entries({"p"})}, {"g2", "", entries({"q"})}},
         false,
         {},
         {"g1:stage,p", "g2:q"}},
        {"together among the picks: no stage entry",
         {"together"},
         entries({"wave"}),
         {{"g1", "", entries({"p"})}},
         false,
         {"together"},
         {"g1:p"}},
        {"a group of picks only is dropped, unless the stage entry stands in it",
         {"p", "q"},
         entries({"wave"}),
         {{"g1", "", entries({"p"})}, {"g2", "", entries({"q"})}},
         false,
         {"p", "q"},
         {"g1:stage"}},
        {"seven entries cut to four and more", {}, {}, {{"g1", "", entries(seven)}}, false, {}, {"g1:a,b,c,d,g1.more"}},
        {"the stage entry counts among the first four",
         {},
         entries({"wave"}),
         {{"g1", "", entries(seven)}},
         false,
         {},
         {"g1:stage,a,b,c,g1.more"}},
        {"goodnight keeps a long group whole",
         {},
         {},
         {{"g1", "", entries({"a", "b", "c", "goodnight", "e"})}},
         false,
         {},
         {"g1:a,b,c,goodnight,e"}},
        {"expanded groups: no cut, no stage entry",
         {},
         entries({"wave"}),
         {{"g1", "", entries(seven)}},
         true,
         {},
         {"g1:a,b,c,d,e,f,g"}},
        {"four entries are not cut", {}, {}, {{"g1", "", entries({"a", "b", "c", "d"})}}, false, {}, {"g1:a,b,c,d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NativePlaySheetArrangement arrangement{entries(c.candidates), c.stage, c.groups, c.expand,
                                                     QStringLiteral("en")};
        EXPECT_EQ(ids(arrangement.topPicks()), c.top);
        EXPECT_EQ(sectionIDs(arrangement.sections()), c.sections);
    }

    SCOPED_TRACE("a guide pick with a page suppresses the stage entry; one without does not");
    EXPECT_FALSE((NativePlaySheetArrangement{guideWithPage, entries({"wave"}), {}, false, "en"}.stageEntry()));
    EXPECT_TRUE((NativePlaySheetArrangement{entries({"guide"}), entries({"wave"}), {}, false, "en"}.stageEntry()));
}

TEST(PlaySheetArrangement, StageAndMoreEntriesCarryTheirPagesAndCounts)
{
    Entry wave = entry(QStringLiteral("wave"));
    wave.title = QStringLiteral("Wave");
    Entry spin = entry(QStringLiteral("spin"));
    spin.title = QStringLiteral("Spin");
    const NativePlaySheetArrangement arrangement{
        {}, {wave, spin}, {{"g1", "One", entries({"a", "b", "c", "d", "e", "f"})}}, false, QStringLiteral("en")};
    const QList<Group> sections = arrangement.sections();
    ASSERT_EQ(sections.size(), 1);
    const Entry& stage = sections[0].entries[0];
    EXPECT_EQ(stage.title, NativeCopy::text(QStringLiteral("shell.play_stage"), QStringLiteral("en")));
    EXPECT_EQ(stage.detail, QStringLiteral("Wave · Spin"));
    EXPECT_EQ(stage.end, chevron(2));
    EXPECT_EQ(stage.symbol, QStringLiteral("hand.wave"));
    const Entry& more = sections[0].entries.last();
    EXPECT_EQ(more.id, QStringLiteral("g1.more"));
    EXPECT_EQ(more.end, chevron(3));
    EXPECT_EQ(ids(more.page), (QStringList{"d", "e", "f"}));
    EXPECT_EQ(more.symbol, QStringLiteral("ellipsis"));
}

TEST(PlaySheetArrangement, PageTableResolvesNestedGroupStageAndTogetherPages)
{
    Entry together = entry(QStringLiteral("together"), entries({"inner"}));
    together.detail = QStringLiteral("detail");
    together.run = [] {};
    together.disabled = true;
    const Entry nested = entry(QStringLiteral("outer"), {entry(QStringLiteral("mid"), entries({"leaf"}))});
    const NativePlaySheetArrangement arrangement{
        {together}, entries({"wave"}), {{"g1", "One", {nested, entry("x")}}}, false, QStringLiteral("en")};
    const QHash<QString, Entry> table = arrangement.pageTable();
    EXPECT_EQ(ids(table.value("outer").page), QStringList{"mid"});
    EXPECT_EQ(ids(table.value("mid").page), QStringList{"leaf"});
    EXPECT_FALSE(table.contains("x"));
    EXPECT_EQ(ids(table.value("g1").page), (QStringList{"outer", "x"}));
    EXPECT_EQ(table.value("g1").title, QStringLiteral("One"));
    EXPECT_EQ(ids(table.value("stage").page), QStringList{"wave"});
    EXPECT_EQ(table.value("stage").end, chevron());
    const Entry resolved = table.value("together");
    EXPECT_EQ(ids(resolved.page), QStringList{"wave"});
    EXPECT_FALSE(resolved.detail);
    EXPECT_FALSE(resolved.run);
    EXPECT_FALSE(resolved.disabled);

    SCOPED_TRACE("the stage page exists with no stage moves");
    EXPECT_TRUE((NativePlaySheetArrangement{{}, {}, {}, false, "en"}.pageTable().contains("stage")));
}

TEST(PlaySheetArrangement, IllustrationsByID)
{
    using Name = NativeIllustrationName;
    const std::pair<const char*, std::optional<Name>> cases[] = {
        {"learn", Name::teach},       {"skills", Name::learn},     {"guide", Name::together},
        {"room.kitchen", Name::room}, {"room.x.more", Name::room}, {"g1.more", std::nullopt},
        {"shorts", Name::moments},    {"unknown", std::nullopt},   {"goodnight", Name::goodnightBreath},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(NativePlaySheetArrangement::illustration(QString::fromLatin1(id)), expected) << id;
}

class PlaySheetView : public test::ViewHarness {
protected:
    QStringList ran;
    Entry action(const QString& id, bool keepsOpen = false)
    {
        Entry made = entry(id);
        made.keepsOpen = keepsOpen;
        made.run = [this, id] { ran << id; };
        return made;
    }
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PlaySheetView, PicksRunActionsOpenPagesAndDismiss)
{
    QWidget window;
    window.resize(600, 800);
    show(&window);
    Entry both = action(QStringLiteral("both"));
    both.page = entries({"hidden"});
    Entry off = action(QStringLiteral("off"));
    off.disabled = true;
    auto* sheet = new NativePlaySheet(QStringLiteral("Mia"), {}, {action("keep", true), both}, entries({"wave"}),
                                      {{"g1", "Things", {entry("folder", entries({"inside"})), off}}});
    QPointer<NativeSheetHost> host = NativePlaySheet::present(&window, sheet);
    settle();
    EXPECT_EQ(find<NativeText>(sheet, "play.names")->text(), QStringLiteral("Mia"));

    click(find(sheet, "play.tile.keep"));
    EXPECT_EQ(ran, QStringList{"keep"});
    EXPECT_TRUE(host);

    click(find(sheet, "play.row.off"));
    EXPECT_EQ(ran, QStringList{"keep"});

    click(find(sheet, "play.row.folder"));
    EXPECT_EQ(sheet->path(), QStringList{"folder"});
    settle();
    EXPECT_TRUE(find(sheet, "play.row.inside")->isVisible());
    click(find(sheet, "play.page.back"));
    EXPECT_TRUE(sheet->path().isEmpty());

    click(find(sheet, "play.row.stage"));
    EXPECT_EQ(sheet->path(), QStringList{"stage"});
    save(sheet, QStringLiteral("play-sheet-stage-page"));
    click(find(sheet, "play.page.close"));
    gone();
    EXPECT_FALSE(host);

    SCOPED_TRACE("an action with a page runs, closing the sheet first");
    auto* again = new NativePlaySheet({}, {}, {both}, {}, {});
    host = NativePlaySheet::present(&window, again);
    settle();
    bool closedBeforeRun = false;
    QObject::connect(again, &NativePlaySheet::dismissed, again, [&] { closedBeforeRun = ran.size() == 1; });
    click(find(again, "play.tile.both"));
    EXPECT_TRUE(closedBeforeRun);
    EXPECT_EQ(ran, (QStringList{"keep", "both"}));
    gone();
    EXPECT_FALSE(host);
}

TEST_F(PlaySheetView, ListAndBoardLayouts)
{
    Entry on = entry(QStringLiteral("sound"));
    on.end = NativePlaySheetEntry::End{NativePlaySheetEntry::End::Kind::state, std::nullopt, true};
    on.detail = QStringLiteral("Sound in the room, with the radio, the rain and every little noise of the house");
    Entry zero = entry(QStringLiteral("count0"));
    zero.end = chevron(0);
    Entry games = entry(QStringLiteral("games"));
    games.detail = QStringLiteral("Four in a row, memory");
    NativePlaySheet list(QStringLiteral("Mia"), QStringLiteral("Kitchen"), {games, entry("wardrobe"), entry("photo")},
                         entries({"wave", "spin"}), {{"room", "ROOM", {on, zero, entry("plain")}}});
    show(&list, QSize(440, 640));
    EXPECT_EQ(find<NativeText>(&list, "play.names")->text(), QStringLiteral("Mia · Kitchen"));
    auto* top = find<NativePlaySheetTileGrid>(&list, "play.top");
    EXPECT_EQ(top->columns(), 2);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    top->grid()->getItemPosition(2, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(std::make_pair(row, columnSpan), std::make_pair(1, 2));
    EXPECT_EQ(find<NativePlaySheetRow>(&list, "play.row.sound")->accessibleValue(),
              NativeCopy::text(QStringLiteral("d1.on"), QStringLiteral("en")));
    EXPECT_EQ(find<NativePlaySheetRow>(&list, "play.row.count0")->countText()->text(), QStringLiteral("0"));
    EXPECT_EQ(find<NativePlaySheetRow>(&list, "play.row.plain")->countText(), nullptr);
    EXPECT_GE(find(&list, "play.row.plain")->height(), 52);
    EXPECT_NE(find<NativePlaySheetTile>(&list, "play.tile.games")->detailText(), nullptr);
    save(&list, QStringLiteral("play-sheet-list"));

    SCOPED_TRACE("below 350 points: compact tiles and rows");
    list.resize(349, 640);
    settle();
    EXPECT_EQ(find<NativePlaySheetTile>(&list, "play.tile.games")->detailText(), nullptr);
    EXPECT_EQ(find(&list, "play.row.plain")->minimumHeight(), 44);

    SCOPED_TRACE("an accessibility type size keeps the regular sizes, one tile a row and a taller sheet");
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility1);
    settle();
    EXPECT_NE(find<NativePlaySheetTile>(&list, "play.tile.games")->detailText(), nullptr);
    EXPECT_EQ(find(&list, "play.row.plain")->minimumHeight(), 52);
    EXPECT_EQ(find<NativePlaySheetTileGrid>(&list, "play.top")->columns(), 1);
    EXPECT_EQ(list.sizeHint().height(), 700);
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::large);
    settle();

    Entry locked = entry(QStringLiteral("spin"));
    locked.disabled = true;
    NativePlaySheet board({}, {}, {entry("games")}, {entry("wave"), locked},
                          {{"play", "PLAY", entries({"games", "camera", "gym"})}, {"empty", "", entries({"focus"})}},
                          std::nullopt, false, true);
    show(&board, QSize(440, 640));
    EXPECT_TRUE(find(&board, "play.moves")->isVisible());
    EXPECT_FALSE(find(&board, "play.move.spin")->isEnabled());
    EXPECT_TRUE(find(&board, "play.tile.focus")->isVisible());
    EXPECT_TRUE(find<NativePlaySheetTile>(&board, "play.tile.camera")->horizontal());
    save(&board, QStringLiteral("play-sheet-board"));

    SCOPED_TRACE("an initial page not in the table is empty and has no close button");
    NativePlaySheet unknown({}, {}, {}, {}, {}, QStringLiteral("nowhere"));
    show(&unknown, QSize(440, 640));
    EXPECT_EQ(unknown.findChild<QWidget*>("play.page.close"), nullptr);
    EXPECT_NE(unknown.findChild<QWidget*>("play.page.nowhere"), nullptr);
}

} // namespace
} // namespace palvine
