#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineMac/RoomView/RoomCards.h"
#include "PalvineMac/RoomView/RoomLowerColumn.h"
#include "tests/PalvineMac/RoomView/RoomViewFixture.h"

using namespace palvine;
using namespace palvine::test;

TEST(RoomLowerColumn, TheCardsGiveWayToTheFooterAndReplyErrorsStayOutOfTheNotice)
{
    EXPECT_EQ(RoomLowerColumn::cardsSlotHeight(600, 100, false), 146);
    EXPECT_EQ(RoomLowerColumn::cardsSlotHeight(600, 100, true), 154);
    EXPECT_EQ(RoomLowerColumn::cardsSlotHeight(300, 200, false), 0) << "a tall footer leaves no room, not less";

    EXPECT_EQ(RoomLowerColumn::noticeText(QStringLiteral("Offline"), false), QStringLiteral("Offline"));
    EXPECT_EQ(RoomLowerColumn::noticeText(QStringLiteral("Reply failed"), true), std::nullopt);
    EXPECT_EQ(RoomLowerColumn::noticeText(std::nullopt, false), std::nullopt);
}

TEST_F(RoomViewTest, AWindowWithoutTheCompanionSaysSoAndCanTakeItHere)
{
    serveDetailAtCurrentRevision();
    open();
    RoomView* owner = room(first, QSize(720, 480));
    RoomView* other = room(second, QSize(720, 480));
    ASSERT_TRUE(owner->ownsPlayback());
    const auto notice = [](RoomView* view) { return view->findChild<QWidget*>(QStringLiteral("room.otherWindow")); };
    EXPECT_EQ(notice(owner), nullptr);
    ASSERT_NE(notice(other), nullptr);
    Views::settle();
    EXPECT_TRUE(notice(other)->isVisible());
    Views::save(other, QStringLiteral("room-view-other-window"));

    QAbstractButton* here = other->lowerColumn()->cards()->takeHereButton();
    ASSERT_NE(here, nullptr);
    QTest::mouseClick(here, Qt::LeftButton);
    Views::settle();
    EXPECT_TRUE(other->ownsPlayback());
    EXPECT_EQ(notice(other), nullptr);
    EXPECT_NE(notice(owner), nullptr) << "the first window now says where the companion is";
    defaults->setBool(QStringLiteral("palvine.mac.hideRoomCards"), true);
    EXPECT_FALSE(owner->lowerColumn()->cards()->isVisible()) << "hidden cards leave the slot empty";
    defaults->setBool(QStringLiteral("palvine.mac.hideRoomCards"), false);
    EXPECT_TRUE(owner->lowerColumn()->cards()->isVisible());

    // A failure that is not a reply's shows as the room's notice.
    model->setError(QStringLiteral("The service could not be reached"));
    Views::settle();
    ASSERT_NE(other->lowerColumn()->notice(), nullptr);
    EXPECT_EQ(other->lowerColumn()->notice()->message(), QStringLiteral("The service could not be reached"));
    Views::save(other, QStringLiteral("room-view-notice"));
    model->setError(std::nullopt);
    EXPECT_EQ(other->lowerColumn()->notice(), nullptr);
}
