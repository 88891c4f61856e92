#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineKit/Rooms/NativeRoomLines.h"
#include "PalvineMac/Chat/MacRoomComposerBar.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomCards.h"
#include "PalvineMac/RoomView/RoomFooter.h"
#include "PalvineMac/RoomView/RoomLowerColumn.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineMac/RoomView/RoomViewFixture.h"

#include <QLabel>

#include <algorithm>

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

TEST_F(RoomViewTest, TheRoomLineShowsOnTheStageWithItsListenPress)
{
    serveFilm();
    // No greeting of the day: it would take the line's place at some hours and not at others.
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/greeting"),
                    Answer::json(404, R"({"error":"not_found"})"));
    open();
    RoomView* view = room(first, QSize(720, 480));
    ASSERT_TRUE(view->ownsPlayback());
    ASSERT_TRUE(spinUntil([&] { return core->isActive(); }, 20000)) << "the idle clip never showed";
    NativeRoomLines& lines = model->roomEngine().roomLines();
    const auto line = [&] { return view->findChild<QLabel*>(QStringLiteral("room.line")); };
    const auto listen = [&] { return view->findChild<QAbstractButton*>(QStringLiteral("room.line.listen")); };

    lines.show(QStringLiteral("The window is warm today."), std::nullopt);
    Views::settle();
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text(), QStringLiteral("The window is warm today."));
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(listen(), nullptr) << "a line without a voice offers no listening";

    // Turning the sound off stops a line's voice for good; a line shown while it is off waits for it.
    model->setSoundEnabled(false);
    lines.show(QStringLiteral("Listen to this."), QStringLiteral("/media/lines/missing.wav"));
    Views::settle();
    ASSERT_NE(listen(), nullptr);
    EXPECT_FALSE(listen()->isEnabled()) << "with sound off the line cannot be heard";
    model->setSoundEnabled(true);
    Views::settle();
    ASSERT_NE(listen(), nullptr);
    EXPECT_TRUE(listen()->isEnabled());
    EXPECT_EQ(listen()->text(), NativeCopy::text("native.welcomeListen"));

    // The recording is not there: the voice's notice joins the line.
    // The cards' slot is small while a clip is still on its way; the press waits until it is in view.
    ASSERT_TRUE(spinUntil([&] { return listen() && !listen()->visibleRegion().isEmpty(); }, 20000));
    Views::save(view, QStringLiteral("room-view-room-line"));
    QTest::mouseClick(listen(), Qt::LeftButton);
    const auto noticeShown = [&] {
        if (!lines.displayNotice())
            return false;
        const QList<QLabel*> labels = view->lowerColumn()->cards()->findChildren<QLabel*>();
        return std::any_of(labels.cbegin(), labels.cend(),
                           [&](const QLabel* label) { return label->text() == *lines.displayNotice(); });
    };
    ASSERT_TRUE(spinUntil(noticeShown, 25000))
        << lines.text().value_or(QStringLiteral("no line")).toStdString() << " greeting " << lines.greeting()
        << " notice " << lines.displayNotice().value_or(QStringLiteral("none")).toStdString();
    Views::settle();
    Views::save(view, QStringLiteral("room-view-room-line-notice"));

    lines.reset();
    Views::settle();
    EXPECT_EQ(line(), nullptr);
}

TEST_F(RoomViewTest, TheComposerBarSendsFromTheRoomUnlessTheInspectorBringsItsOwn)
{
    serveDetailAtCurrentRevision();
    open();
    RoomView* view = room(first, QSize(720, 480));
    ASSERT_TRUE(view->ownsPlayback());
    RoomFooter* footer = view->lowerColumn()->footer();
    MacRoomComposerBar* bar = footer->composerBar();
    Views::settle();
    ASSERT_TRUE(bar->isVisible());
    const QString pet = *model->selectedID();
    EXPECT_FALSE(model->hasSpoken());

    QTest::keyClicks(bar->field(), QStringLiteral("hello from the room"));
    EXPECT_EQ(first.draft(pet), QStringLiteral("hello from the room"));
    EXPECT_TRUE(bar->sendButton()->isEnabled());
    Views::save(view, QStringLiteral("room-view-composer-bar"));
    const qsizetype before = model->messages().size();
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_TRUE(model->hasSpoken()) << "a send from the room did not end the welcome";
    ASSERT_TRUE(spinUntil([&] { return !model->sending() && model->messages().size() >= before + 2; }, 10000));
    EXPECT_EQ(first.draft(pet), QString()) << "a sent draft is cleared";
    EXPECT_EQ(bar->field()->text(), QString());

    // With the conversation inspector beside the room, its composer is the only one.
    first.setInspectorVisible(true);
    Views::settle();
    EXPECT_FALSE(footer->actionBar()->isVisible());
    first.setInspectorVisible(false);
    Views::settle();
    EXPECT_TRUE(footer->actionBar()->isVisible());
}
