#include "PalvineKit/RoomScreen/NativeMacPlayPopover.h"
#include "PalvineKit/RoomScreen/NativeMacPlayTray.h"
#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineKit/RoomScreen/NativeRoomActionBar.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "tests/support/ViewHarness.h"

#include <QCoreApplication>

namespace palvine::test {
namespace {

class PlayTrayTest : public ViewHarness {
protected:
    QStringList played;
    QStringList entered;

    NativeSpacePlay play()
    {
        NativeSpacePlay value;
        value.name = QStringLiteral("Mochi");
        value.subtitle = QStringLiteral("Living room");
        value.moves = {
            NativeSpacePlay::Move::make(QStringLiteral("shake_paw"), QStringLiteral("Shake paw"), QStringLiteral("paw"),
                                        true, std::nullopt, QStringLiteral("shake_paw"), false, false,
                                        QStringLiteral("touch")),
            NativeSpacePlay::Move::make(QStringLiteral("walk.kitchen.stretch"), QStringLiteral("Stretch"),
                                        QStringLiteral("figure.walk"), false, QStringLiteral("Goes to Kitchen"),
                                        QStringLiteral("stretch"), false, true, QStringLiteral("activity")),
        };
        value.rooms = {{QStringLiteral("living_room"), QStringLiteral("Living room"), true},
                       {QStringLiteral("kitchen"), QStringLiteral("Kitchen"), false}};
        value.play = [this](const QString& id) { played << id; };
        value.enter = [this](const QString& id) { entered << id; };
        return value;
    }
};

TEST_F(PlayTrayTest, MovesBecomeSheetEntriesInOrderAndRoomsAGroupOfTheirOwn)
{
    const NativeSpacePlay value = play();
    EXPECT_EQ(value.moves[0].kind, QStringLiteral("shake_paw"));
    EXPECT_FALSE(value.moves[0].title.isEmpty());
    const QList<NativePlaySheetEntry> stage = value.stageEntries();
    ASSERT_EQ(stage.size(), 2);
    EXPECT_EQ(stage[0].id, QStringLiteral("shake_paw"));
    EXPECT_EQ(stage[0].channel, QStringLiteral("touch"));
    EXPECT_FALSE(stage[0].disabled);
    EXPECT_TRUE(stage[1].disabled) << "a move whose media is not ready";
    EXPECT_EQ(stage[1].detail, std::optional<QString>(QStringLiteral("Goes to Kitchen")));
    stage[0].run();
    EXPECT_EQ(played, QStringList{QStringLiteral("shake_paw")});

    const QList<NativePlaySheetGroup> groups = value.groups();
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].entries.size(), 2);
    EXPECT_TRUE(groups[0].entries[0].disabled) << "the room the companion is in";
    EXPECT_FALSE(groups[0].entries[1].disabled);
    EXPECT_TRUE(groups[0].entries[1].keepsOpen) << "entering a room leaves the sheet open";
    groups[0].entries[1].run();
    EXPECT_EQ(entered, QStringList{QStringLiteral("kitchen")});

    NativeSpacePlay busy = play();
    busy.roomsBusy = true;
    EXPECT_TRUE(busy.groups()[0].entries[1].disabled);
}

TEST_F(PlayTrayTest, TheTrayPlaysLoadedMovesShowsWhyPlayWaitsAndCloses)
{
    QWidget window;
    window.resize(720, 640);
    bool closed = false;
    NativeMacPlayTray::Options options;
    options.busyReason = QStringLiteral("Your companion is busy.");
    options.close = [&closed] { closed = true; };
    auto* tray = new NativeMacPlayTray(play(), options, &window);
    tray->setGeometry(0, 640 - tray->sizeHint().height(), 720, tray->sizeHint().height());
    show(&window, QSize(720, 640));

    EXPECT_EQ(find<NativeText>(tray, "room.playTray.busy")->text(), QStringLiteral("Your companion is busy."));
    EXPECT_TRUE(near(pixel(tray, QPoint(4, 4)), QColor(0x1B, 0x14, 0x1E)));
    QWidget* walk = find(tray, "room.move.walk.kitchen.stretch");
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->isEnabled());
    click(find(tray, "room.move.shake_paw"));
    EXPECT_EQ(played, QStringList{QStringLiteral("shake_paw")});
    save(tray, QStringLiteral("play-tray"));

    EXPECT_EQ(tray->sizeHint().height(), 112);
    options.compact = true;
    options.busyReason.reset();
    tray->setPlay(play(), options);
    EXPECT_EQ(tray->sizeHint().height(), 96);
    EXPECT_FALSE(find<NativeText>(tray, "room.playTray.busy")->isVisibleTo(tray));

    click(find(tray, "room.more"));
    settle();
    auto* sheet = window.findChild<NativePlaySheet*>();
    ASSERT_NE(sheet, nullptr) << "more opens the play sheet over the window";
    save(&window, QStringLiteral("play-sheet-tray"));

    click(find(tray, "room.playTray.close"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(NativeMacPlayTray::isStageKind(QStringLiteral("guide")));
    EXPECT_FALSE(NativeMacPlayTray::isStageKind(QStringLiteral("games")));
}

TEST_F(PlayTrayTest, APopoverPickGoesToTheOwnerWhichClosesAndRunsItAfterTheClose)
{
    std::optional<NativePlaySheetEntry> chosen;
    int closes = 0;
    int didCloses = 0;
    auto* popover = new NativeMacPlayPopover(
        play(), [&chosen](const NativePlaySheetEntry& entry) { chosen = entry; }, [&closes] { ++closes; },
        [&didCloses] { ++didCloses; });
    show(popover);
    save(popover, QStringLiteral("play-popover"));

    // The moves wait on their own page of the sheet.
    click(find(popover, "play.row.stage"));
    settle();
    QWidget* move = find(popover, "play.row.shake_paw");
    ASSERT_NE(move, nullptr);
    click(move);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->id, QStringLiteral("shake_paw"));
    EXPECT_TRUE(played.isEmpty()) << "the pick waits for the owner";
    EXPECT_EQ(closes, 1) << "a pick that does not keep the sheet open asks the popover to close";
    chosen->run();
    EXPECT_EQ(played, QStringList{QStringLiteral("shake_paw")});

    EXPECT_EQ(didCloses, 0);
    delete popover;
    EXPECT_EQ(didCloses, 1);
}

} // namespace
} // namespace palvine::test
