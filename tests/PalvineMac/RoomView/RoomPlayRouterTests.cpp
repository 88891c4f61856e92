#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomPlayRouter.h"
#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMac/Rooms/MacRoomPlayBlock.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QApplication>
#include <QTest>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

using Kind = RoomPlayRoute::Kind;
using Chrome = RoomPlayRouter::Chrome;

TEST(RoomPlayRoutes, IdentifiersRouteByTheirText)
{
    const std::optional<QString> pet = QStringLiteral("pet-1");
    struct Case {
        const char* id;
        Chrome chrome;
        std::optional<QString> selected;
        bool memorial;
        RoomPlayRoute expected;
    };
    const Case cases[] = {
        {"together", Chrome::room, pet, false, {Kind::playTray, {}}},
        {"guide", Chrome::room, pet, false, {Kind::playTray, {}}},
        {"stage", Chrome::desktop, pet, false, {Kind::lifePage, "stage"}},
        {"skills.learnable", Chrome::room, pet, false, {Kind::learnableSkills, "pet-1"}},
        {"skills.learnable", Chrome::room, std::nullopt, false, {Kind::lifePage, "skills.learnable"}},
        {"skills.learnable", Chrome::desktop, pet, false, {Kind::lifePage, "skills.learnable"}},
        {"game:four_row", Chrome::room, pet, false, {Kind::boardGame, "four_row"}},
        {"game:rps", Chrome::room, pet, false, {Kind::boardGame, "rps"}},
        {"game:rps", Chrome::room, pet, true, {Kind::nothing, {}}},
        {"game:ducklings", Chrome::desktop, pet, true, {Kind::boardGame, "ducklings"}},
        {"game:chess", Chrome::room, pet, false, {Kind::nothing, {}}},
        {"game:", Chrome::room, pet, false, {Kind::nothing, {}}},
        {"games", Chrome::room, pet, false, {Kind::playSurface, {}}},
        {"chatPhoto", Chrome::room, pet, false, {Kind::photo, {}}},
        {"voiceCall", Chrome::room, pet, false, {Kind::voiceCall, {}}},
        {"focus", Chrome::room, pet, false, {Kind::focusWindow, "pet-1"}},
        {"focus", Chrome::room, std::nullopt, false, {Kind::lifePage, "focus"}},
        {"goodnight", Chrome::room, pet, false, {Kind::goodnight, {}}},
        {"place:kitchen", Chrome::room, pet, false, {Kind::roomsPage, "kitchen"}},
        {"weather", Chrome::room, pet, false, {Kind::lifePage, "weather"}},
    };
    for (const Case& c : cases) {
        const RoomPlayRoute got = RoomPlayRouter::route(QString::fromLatin1(c.id), c.chrome, c.selected, c.memorial);
        EXPECT_EQ(got, c.expected) << c.id << " memorial " << c.memorial;
    }
}

TEST(RoomPlayRoutes, RoomAccessExplainsTheFirstThingInTheWay)
{
    struct Case {
        bool away, changing, sending, heldHere;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {true, true, true, true, "b2.trip_away"},
        {false, true, true, false, "native.changingRoom"},
        {false, false, true, true, "native.loading"},
        {false, false, false, true, std::nullopt},
        {false, false, false, false, "shell.audio_and_interaction_are_in_another_window"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomPlayRouter::roomAccessKey(c.away, c.changing, c.sending, c.heldHere), c.expected);
}

} // namespace

// The router against a real application model, signed in to the local service, with the real
// playback core.
class RoomPlayRouterTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.defaults = defaults.get();
        auto made = RoomPlayback::makeModel(options);
        model = std::move(made.model);
        core = std::move(made.core);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_TRUE(model->selectedID());
        RoomPlayRouter::Hooks hooks;
        hooks.setUpdateTarget = [this](const JSONValue& target) { calls << "target " + target.jsonString(); };
        hooks.startVoiceCall = [this] { calls << QStringLiteral("voiceCall"); };
        hooks.openFocusWindow = [this](const QString& pet) { calls << "focus " + pet; };
        hooks.dismissDesktopCompanion = [this] { calls << QStringLiteral("desktop away"); };
        hooks.openRoomPage = [this](const QString& page) { calls << "page " + page; };
        router = std::make_unique<RoomPlayRouter>(*model, context, Chrome::room, hooks);
    }
    void TearDown() override
    {
        router.reset();
        model.reset();
        CompanionFixture::TearDown();
    }

    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<CompanionPlaybackCore> core;
    std::unique_ptr<MacAppModel> model;
    MacWindowContext context;
    std::unique_ptr<RoomPlayRouter> router;
    QStringList calls;
};

TEST_F(RoomPlayRouterTest, RoutesSetTheRoomStateOrHandOver)
{
    const QString pet = *model->selectedID();
    router->openPlayItem(QStringLiteral("game:four_row"));
    EXPECT_EQ(router->boardGame(), QStringLiteral("four_row"));
    router->openPlayItem(QStringLiteral("place:kitchen"));
    EXPECT_EQ(std::make_pair(router->lifePage(), router->roomsPicked()),
              std::make_pair(std::optional<QString>("rooms"), std::optional<QString>("kitchen")));
    router->openPlayItem(QStringLiteral("chatPhoto"));
    EXPECT_TRUE(router->photoPresented());
    router->openPlayItem(QStringLiteral("games"));
    EXPECT_TRUE(context.playPresented());
    router->openPlayItem(QStringLiteral("stage"));
    EXPECT_TRUE(context.playTrayPresented());
    EXPECT_FALSE(context.playPresented());
    router->openPlayItem(QStringLiteral("skills.learnable"));
    EXPECT_FALSE(context.playTrayPresented());
    router->openPlayItem(QStringLiteral("voiceCall"));
    router->openPlayItem(QStringLiteral("focus"));
    EXPECT_EQ(calls, (QStringList{"target {\"learnable\":true,\"pet_id\":\"" + pet +
                                      "\",\"playbook\":\"skills\",\"type\":\"companion\"}",
                                  "voiceCall", "focus " + pet}));

    SCOPED_TRACE("goodnight takes the unowned playback for this window");
    ASSERT_FALSE(core->owner());
    EXPECT_EQ(router->roomAccess(), QStringLiteral("shell.audio_and_interaction_are_in_another_window"));
    router->openPlayItem(QStringLiteral("goodnight"));
    EXPECT_TRUE(router->goodnight());
    EXPECT_EQ(core->owner(), context.id());
    EXPECT_TRUE(core->isActive());
    EXPECT_EQ(router->roomAccess(), std::nullopt);
    EXPECT_EQ(calls.last(), QStringLiteral("desktop away"));
}

TEST_F(RoomPlayRouterTest, LifePagesWaitForThePlaySurfaceAndExitLeavesTheCameraGameFirst)
{
    context.setPlayPresented(true);
    router->openLife(QStringLiteral("weather"));
    EXPECT_FALSE(context.playPresented());
    EXPECT_EQ(router->nextLifePage(), QStringLiteral("weather"));
    EXPECT_FALSE(router->lifePage());
    EXPECT_TRUE(calls.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(calls, QStringList{"page weather"}) << "the kept page opens once the play surface has closed";
    EXPECT_FALSE(router->nextLifePage());
    router->openLife(QStringLiteral("timer"));
    EXPECT_EQ(router->lifePage(), QStringLiteral("timer"));

    router->setComposerPlay(true);
    router->openLife(QStringLiteral("together"));
    EXPECT_FALSE(router->composerPlay());
    EXPECT_TRUE(context.playTrayPresented());

    router->openPlayItem(QStringLiteral("game:ducklings"));
    EXPECT_TRUE(router->trayShown()) << "the tray stays under the pixel game";
    router->openPlayItem(QStringLiteral("game:rps"));
    EXPECT_FALSE(router->trayShown()) << "the camera game takes the tray's place";
    router->handleExitCommand();
    EXPECT_FALSE(router->boardGame());
    EXPECT_TRUE(router->trayShown());
    router->handleExitCommand();
    EXPECT_FALSE(context.playTrayPresented());
    EXPECT_FALSE(router->trayShown());
    EXPECT_EQ(std::make_pair(RoomPlayRouter::trayCompact(659), RoomPlayRouter::trayCompact(660)),
              std::make_pair(true, false));
}

TEST_F(RoomPlayRouterTest, AChosenEntryRunsOnlyAfterThePopoverHasClosed)
{
    QStringList ran;
    const auto entry = [&](const QString& id, bool keepsOpen, bool disabled, bool runs) {
        NativePlaySheetEntry made;
        made.id = id;
        made.keepsOpen = keepsOpen;
        made.disabled = disabled;
        if (runs)
            made.run = [&ran, id] { ran << id; };
        return made;
    };
    router->setComposerPlay(true);
    router->choose(entry("off", false, true, true));
    router->choose(entry("empty", false, false, false));
    EXPECT_TRUE(router->composerPlay());
    router->choose(entry("keep", true, false, true));
    EXPECT_EQ(ran, QStringList{"keep"});
    EXPECT_TRUE(router->composerPlay());

    router->choose(entry("first", false, false, true));
    router->choose(entry("second", false, false, true));
    EXPECT_FALSE(router->composerPlay());
    QApplication::processEvents();
    EXPECT_EQ(ran, QStringList{"keep"}) << "nothing runs before the popover reports that it closed";
    router->popoverDidClose();
    EXPECT_EQ(ran, QStringList{"keep"}) << "the action waits one turn of the event loop";
    QApplication::processEvents();
    router->popoverDidClose();
    QApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"keep", "second"}));
}

TEST_F(RoomPlayRouterTest, EscapeInTheRoomLeavesTheCameraGameThenClosesTheTray)
{
    RoomView view(*model, context);
    view.resize(720, 420);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(view.hasFocus());
    context.openPlayTray();
    view.playRouter()->openPlayItem(QStringLiteral("game:rps"));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.playRouter()->boardGame());
    EXPECT_TRUE(context.playTrayPresented());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(context.playTrayPresented());
}

TEST_F(RoomPlayRouterTest, ThePlayBlockReadsTheWindowsHoldOnThePlayback)
{
    const auto reason = [&](const MacWindowContext& window) {
        return MacRoomPlayBlock::reasonKey(MacRoomPlayBlock::facts(*model, window, false, true));
    };
    EXPECT_FALSE(MacRoomPlayBlock::away(*model));
    EXPECT_EQ(reason(context), QStringLiteral("play.busy"));
    core->claim(context.id(), false);
    EXPECT_EQ(reason(context), std::nullopt);
    MacWindowContext other;
    EXPECT_EQ(reason(other), QStringLiteral("play.otherWindow"));
    core->suspend();
    EXPECT_EQ(reason(context), QStringLiteral("play.busy"));
    EXPECT_EQ(MacRoomPlayBlock::reasonKey(MacRoomPlayBlock::facts(*model, context, true, true)),
              QStringLiteral("play.reduceMotion"));
}
