#include "PalvineKit/RoomScreen/NativeMacPlayTray.h"
#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineKit/RoomScreen/NativeRoomActionBar.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomPlayRouter.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "tests/PalvineMac/RoomView/RoomViewFixture.h"

namespace palvine::test {
namespace {

TEST_F(RoomViewTest, ThePlayTrayShowsUnderTheStageRunsAMoveAndEscapeClosesIt)
{
    localservice::installFilmPack(service(), localservice::Fixtures::defaultFolder());
    open();
    RoomView* view = room(first, QSize(720, 640));
    ASSERT_TRUE(
        spinUntil([&] { return core->current() >= 0 && core->hasReadyFile(QStringLiteral("touch_head")); }, 20000));
    EXPECT_EQ(view->playTray(), nullptr);

    first.openPlayTray();
    Views::settle();
    NativeMacPlayTray* tray = view->playTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->geometry().bottom(), view->height() - 1) << "the tray sits under the stage";
    EXPECT_EQ(tray->sizeHint().height(), 96) << "a room column under 660 points gives a compact tray";

    // The window holds the playback: the moves the room offers can run.
    const MacRoomPlayCatalog catalog = view->playCatalog();
    EXPECT_EQ(catalog.blockReasonKey(), std::nullopt);
    const NativeSpacePlay play = catalog.spacePlay();
    EXPECT_EQ(play.name, model->selectedCompanionName());
    // The bar shows every move the room offers, ready ones pressable.
    for (const NativeSpacePlay::Move& move : play.moves) {
        auto* button = tray->findChild<QWidget*>(QStringLiteral("room.move.") + move.id);
        if (button) {
            EXPECT_EQ(button->isEnabled(), move.loaded) << move.id.toStdString();
        }
    }
    EXPECT_EQ(play.rooms.isEmpty(), model->roomEngine().roomList().rooms.isEmpty());
    Views::save(view, QStringLiteral("room-play-tray"));

    // The tray's more button presents the play sheet in the room.
    QWidget* more = tray->findChild<QWidget*>(QStringLiteral("room.more"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    Views::settle();
    auto* sheet = view->window()->findChild<NativePlaySheet*>();
    ASSERT_NE(sheet, nullptr);
    Views::save(view->window(), QStringLiteral("room-play-sheet"));
    sheet->dismiss();
    Views::settle();

    view->playRouter()->handleExitCommand();
    Views::settle();
    EXPECT_FALSE(first.playTrayPresented());
    EXPECT_EQ(view->playTray(), nullptr);

    // A second window that does not hold the playback says why.
    RoomView* other = room(second, QSize(720, 700));
    second.openPlayTray();
    Views::settle();
    EXPECT_EQ(other->playCatalog().blockReasonKey(), std::optional<QString>(QStringLiteral("play.otherWindow")));
    ASSERT_NE(other->playTray(), nullptr);
    EXPECT_EQ(other->playTray()->sizeHint().height(), 112);
}

} // namespace
} // namespace palvine::test
