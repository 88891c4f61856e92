#include "PalvineKit/Chat/NativeStageExchange.h"
#include "PalvineKit/Rooms/NativeMacRoomsView.h"
#include "PalvineMac/RoomView/RoomPageNames.h"
#include "Platform/Async/ManualClock.h"

#include "tests/PalvineMac/RoomView/RoomViewFixture.h"
#include <QLabel>

using namespace palvine;
using namespace palvine::test;

TEST(RoomPageNames, NamesFromOutsideAreCheckedAgainstTheKnownForms)
{
    const struct {
        const char* name;
        bool known;
        bool stage;
        bool feature;
        std::optional<QString> place;
    } cases[] = {
        {"stage", true, true, false, std::nullopt},
        {"together", true, true, false, std::nullopt},
        {"rps", true, false, true, std::nullopt},
        {"game:balloon", true, false, true, std::nullopt},
        {"game:", false, false, false, std::nullopt},
        {"game:../x", false, false, false, std::nullopt},
        {"skills.learnable", true, false, true, std::nullopt},
        {"place:living_room", true, false, false, QStringLiteral("living_room")},
        {"place:", false, false, false, std::nullopt},
        {"place:a/b", false, false, false, std::nullopt},
        {"rooms", true, false, false, std::nullopt},
        {"weather", true, false, false, std::nullopt},
        {"../settings", false, false, false, std::nullopt},
        {"", false, false, false, std::nullopt},
        {"Weather page", false, false, false, std::nullopt},
        {"rooms\n", false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(RoomPageNames::isKnown(name), c.known) << c.name;
        EXPECT_EQ(RoomPageNames::isStageKind(name), c.stage) << c.name;
        EXPECT_EQ(RoomPageNames::isFeature(name), c.feature) << c.name;
        EXPECT_EQ(RoomPageNames::placeRoom(name), c.place) << c.name;
    }
}

TEST(RoomViewSheets, SheetsKeepSixteenPointsFreeOnEachSide)
{
    EXPECT_EQ(RoomView::sheetSize(QSize(300, 600), 480, 430, 420), QSize(268, 430));
    EXPECT_EQ(RoomView::lifePageSheetSize(QStringLiteral("rooms"), QSize(1200, 500)), QSize(900, 468));
    EXPECT_EQ(RoomView::lifePageSheetSize(QStringLiteral("weather"), QSize(700, 500)), QSize(480, 380));
    EXPECT_EQ(RoomView::lifePageSheetSize(QStringLiteral("songs"), QSize(2000, 2000)), QSize(880, 700));
    EXPECT_EQ(RoomView::lifePageSheetSize(std::nullopt, QSize(900, 900)), QSize(720, 700));
}

TEST(RoomViewExchange, TheUserLineIsTheUserMessageDirectlyBefore)
{
    const auto message = [](const char* id, const char* role, const char* content) {
        ChatMessage m;
        m.id = QString::fromLatin1(id);
        m.role = QString::fromLatin1(role);
        m.content = QString::fromLatin1(content);
        return m;
    };
    const QList<ChatMessage> messages{message("a", "assistant", "Hello"), message("b", "user", "Hi you"),
                                      message("c", "assistant", "Nice"), message("d", "assistant", "Again")};
    EXPECT_EQ(RoomView::userLine(messages[0], messages), std::nullopt) << "first of the conversation";
    EXPECT_EQ(RoomView::userLine(messages[2], messages), QStringLiteral("Hi you"));
    EXPECT_EQ(RoomView::userLine(messages[3], messages), std::nullopt) << "after another companion message";
    EXPECT_EQ(RoomView::userLine(message("x", "assistant", ""), messages), std::nullopt) << "not in the list";
}

TEST_F(RoomViewTest, RoomPagesAreRoutedOnceAndUnknownNamesAreDropped)
{
    serveDetailAtCurrentRevision();
    open();
    // Asked for before the room exists: handled as it comes on screen.
    first.setRoomPage(QStringLiteral("stage"));
    RoomView* view = room(first, QSize(1100, 760));
    EXPECT_TRUE(first.playTrayPresented());
    EXPECT_FALSE(first.roomPage());

    QSignalSpy features(view, &RoomView::roomFeatureRequested);
    QSignalSpy workspace(view, &RoomView::lifeWorkspaceRequested);
    first.setRoomPage(QStringLiteral("../settings"));
    first.setRoomPage(QStringLiteral("rps"));
    first.setRoomPage(QStringLiteral("rps"));
    first.setRoomTool(QStringLiteral("wardrobe"));
    first.setRoomTool(QStringLiteral("lasers"));
    EXPECT_FALSE(first.roomPage());
    EXPECT_FALSE(first.roomTool());
    EXPECT_EQ(features.size(), 2) << "the same page asked for twice opens twice";
    ASSERT_EQ(workspace.size(), 1);
    EXPECT_EQ(workspace.first().first().toString(), QStringLiteral("wardrobe"));
    EXPECT_FALSE(view->lifePage());

    // While the play sheet is up a page waits for it to close.
    first.setPlayPresented(true);
    first.setRoomPage(QStringLiteral("place:living_room"));
    EXPECT_FALSE(first.playPresented());
    EXPECT_EQ(view->lifePage(), QStringLiteral("rooms"));
    EXPECT_EQ(view->roomsPicked(), QStringLiteral("living_room"));
    EXPECT_FALSE(view->nextLifePage());
    Views::settle();
    ASSERT_NE(view->lifeSheet(), nullptr);
    EXPECT_NE(view->lifeSheet()->findChild<NativeMacRoomsView*>(), nullptr);
    EXPECT_TRUE(core->isSuspended()) << "the rooms page has the sound to itself";
    EXPECT_TRUE(view->stageBusy());
    Views::save(view->window(), QStringLiteral("room-view-rooms-sheet"));

    // Escape closes the sheet, and the companion plays on.
    QTest::keyClick(view->lifeSheet(), Qt::Key_Escape);
    Views::settle();
    EXPECT_FALSE(view->lifePage());
    EXPECT_FALSE(view->roomsPicked());
    EXPECT_FALSE(core->isSuspended());

    // The sheet goes with the room and comes back with it.
    first.setRoomPage(QStringLiteral("rooms"));
    ASSERT_NE(view->lifeSheet(), nullptr);
    view->hide();
    EXPECT_EQ(view->lifeSheet(), nullptr);
    view->show();
    EXPECT_NE(view->lifeSheet(), nullptr);
    EXPECT_EQ(view->lifePage(), QStringLiteral("rooms"));
}

TEST_F(RoomViewTest, TheCompanionsReplyShowsOnTheStageUntilEightSecondsAfterTheNewest)
{
    serveDetailAtCurrentRevision();
    open();
    const QString pet = *model->selectedID();
    RoomView* view = room(first, QSize(900, 600));
    auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    const auto restore = qScopeGuard([] { Clock::setShared(nullptr); });

    const auto send = [&](const QString& text) {
        first.setDraft(pet, text);
        view->submitDraft();
        EXPECT_TRUE(spinUntil([&] { return model->sending(); }));
        // While the turn is on its way the exchange carries the sent words over the typing dots.
        EXPECT_NE(view->stageExchange(), nullptr);
        if (view->stageExchange()) {
            auto* user = view->stageExchange()->findChild<QLabel*>(QStringLiteral("room.exchange.user"));
            EXPECT_TRUE(user && user->text() == text);
        }
        EXPECT_TRUE(spinUntil([&] { return !model->sending(); }, 10000));
        Views::settle();
    };
    send(QStringLiteral("Hello Mochi"));
    ASSERT_TRUE(view->subtitleID());
    EXPECT_EQ(view->subtitleID(), model->messages().last().id) << "the reply is the subtitle";
    ASSERT_NE(view->stageExchange(), nullptr);
    EXPECT_NE(view->stageExchange()->findChild<QWidget*>(QStringLiteral("room.exchange.text")), nullptr);
    EXPECT_EQ(view->stageExchange()->findChild<QWidget*>(QStringLiteral("room.exchange.typing")), nullptr);
    Views::save(view, QStringLiteral("room-view-exchange"));

    clock->advance(std::chrono::seconds(5));
    const std::optional<QString> firstReply = view->subtitleID();
    send(QStringLiteral("And again"));
    ASSERT_NE(view->subtitleID(), firstReply);
    clock->advance(std::chrono::seconds(3));
    Views::settle();
    EXPECT_NE(view->stageExchange(), nullptr) << "the first reply's timer no longer clears";
    clock->advance(std::chrono::seconds(5));
    Views::settle();
    EXPECT_FALSE(view->subtitleID());
    EXPECT_EQ(view->stageExchange(), nullptr);
}
