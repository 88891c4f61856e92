#include "PalvineKit/Notifications/MacInboxView.h"
#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineKit/Shared/NativeGoodbyeView.h"
#include "PalvineKit/ViewKit/NativePopover.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/MainWindow/MacMemoriesView.h"
#include "PalvineMac/MainWindow/MacRoomColumns.h"
#include "PalvineMac/MainWindow/MacRootView.h"
#include "PalvineMac/MainWindow/MacSidebar.h"
#include "PalvineMac/MainWindow/MacToolWindows.h"
#include "PalvineMac/MainWindow/MacToolbarPieces.h"
#include "PalvineMac/MainWindow/MacWindowToolbar.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>

#include <memory>

namespace palvine::test {

namespace {

QByteArray companionList(const QStringList& ids)
{
    QStringList pets;
    for (const QString& id : ids) {
        pets.append(QStringLiteral(R"({"id":"%1","name":"%2","personality":"calm","scene_id":"living_room",)"
                                   R"("state":{"affection":40,"streak_days":1,"touches_day":"","touches_today":0},)"
                                   R"("settings":{},"created_at":"2024-04-28T09:30:00Z","day_count":12,)"
                                   R"("resolved_kit":"dog"})")
                        .arg(id, id.mid(4, 1).toUpper() + id.mid(5)));
    }
    return QStringLiteral(R"({"pets":[%1]})").arg(pets.join(QLatin1Char(','))).toUtf8();
}

// Reaches the view harness's helpers from a fixture that already is a service fixture.
struct Views : ViewHarness {
    using ViewHarness::click;
    using ViewHarness::render;
    using ViewHarness::save;
    using ViewHarness::settle;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

} // namespace

class MacRootViewTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        views.SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        service().route(
            "GET", QStringLiteral("/api/companions"),
            localservice::Answer::json(200, companionList({QStringLiteral("pet_mochi"), QStringLiteral("pet_bo"),
                                                           QStringLiteral("pet_kiko")})));
        UserDefaults::standard().remove(QStringLiteral("appearance"));
        UserDefaults::standard().remove(QStringLiteral("palvine.mac.tour"));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        group = std::make_unique<MacMainWindowGroup>(*model);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_EQ(model->companions().size(), 3);
    }

    void TearDown() override
    {
        for (QMainWindow* window : windows)
            delete window;
        // The companion intro's picture downloads finish before the client goes: the account media
        // store does not survive being destroyed with downloads in flight.
        spinUntil([] { return false; }, 300);
        group.reset();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    MacRootView* openWindow(QSize size = {1280, 800})
    {
        auto* window = new QMainWindow;
        auto* root = new MacRootView(*group, {}, window);
        window->setCentralWidget(root);
        windows.append(window);
        Views::show(window, size);
        return root;
    }

    QWidget* detail(MacRootView* root) const { return root->findChild<MacRoomColumns*>()->room(); }

    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<MacAppModel> model;
    std::unique_ptr<MacMainWindowGroup> group;
    QList<QMainWindow*> windows;
};

TEST(MacRootViewGate, TheFirstCheckThatHoldsDecides)
{
    using Content = MacRootView::Content;
    using Phase = NativeStartupPhase;
    const QList<std::tuple<bool, Phase, bool, bool, Content>> cases = {
        {true, Phase::restoring, false, false, Content::updateRequired},
        {true, Phase::ready, true, true, Content::updateRequired},
        {false, Phase::restoring, true, true, Content::startup},
        {false, Phase::failed, true, true, Content::startup},
        {false, Phase::ready, true, true, Content::split},
        {false, Phase::ready, true, false, Content::signIn},
        {false, Phase::ready, false, false, Content::signIn},
    };
    for (const auto& [update, phase, authenticated, settled, content] : cases)
        EXPECT_EQ(MacRootView::contentFor(update, phase, authenticated, settled), content) << int(content);
}

TEST_F(MacRootViewTest, ASignedInWindowShowsTheSidebarTheRoomAndItsControls)
{
    MacRootView* root = openWindow();
    ASSERT_EQ(root->content(), MacRootView::Content::split);
    EXPECT_TRUE(root->showsRoom());
    for (const char* id : {"pet_mochi", "pet_bo", "pet_kiko"})
        EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("sidebar.companion.") + QLatin1String(id)), nullptr) << id;
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("sidebar.section.memories")), nullptr);
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("sidebar.official")), nullptr);
    EXPECT_TRUE(root->findChild<MacRoomHeader*>()->isVisible());
    EXPECT_EQ(detail(root)->objectName(), QStringLiteral("room.stage"));
    EXPECT_EQ(root->window()->windowTitle(), QStringLiteral("Mochi"));

    // What a person can press: play and the room's own controls are live.
    MacWindowToolbar* toolbar = root->toolbar();
    const QList<std::pair<const char*, bool>> enabled = {{"window.play", true},
                                                         {"window.rooms", true},
                                                         {"window.toolbox", true},
                                                         {"window.events", true},
                                                         {"window.conversation", true}};
    for (const auto& [name, on] : enabled) {
        MacToolbarButton* control = toolbar->control(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->isEnabled(), on) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    EXPECT_EQ(toolbar->control(QStringLiteral("window.refresh")), nullptr);
    EXPECT_EQ(toolbar->control(QStringLiteral("window.callHome")), nullptr) << "the companion is at home";
    views.save(root, QStringLiteral("mainwindow-room"));

    // Play opens its popover on the toolbar; closing the popover ends play's presentation.
    views.click(toolbar->control(QStringLiteral("window.play")));
    views.settle();
    ASSERT_TRUE(root->context().playPresented());
    NativePopover* popover = toolbar->playPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_NE(popover->findChild<NativePlaySheet*>(), nullptr);
    views.save(popover, QStringLiteral("mainwindow-play-popover"));
    popover->close();
    views.settle();
    EXPECT_FALSE(root->context().playPresented());
    EXPECT_EQ(toolbar->playPopover(), nullptr);

    // Choosing another companion in the sidebar opens it in this window.
    Views::click(root->findChild<QWidget*>(QStringLiteral("sidebar.companion.pet_bo")));
    ASSERT_TRUE(spinUntil([&] { return model->selectedID() == QStringLiteral("pet_bo"); }));
    Views::settle();
    EXPECT_EQ(root->window()->windowTitle(), QStringLiteral("Bo"));
}

TEST_F(MacRootViewTest, EachDestinationShowsItsPageAndTheToolbarMovesToTheTitleRow)
{
    MacRootView* root = openWindow();
    using Destination = MacWindowContext::Destination;
    const QList<std::tuple<Destination, const char*, const char*>> cases = {
        {Destination::memories, "memories", "Memories"},     {Destination::wardrobe, "mac.companionPage", "Wardrobe"},
        {Destination::skills, "mac.companionPage", nullptr}, {Destination::about, "mac.companionPage", nullptr},
        {Destination::plaza, "mac.placeholder", "Plaza"},
    };
    for (const auto& [destination, page, title] : cases) {
        Views::click(root->findChild<QWidget*>(QStringLiteral("sidebar.section.") +
                                               MacWindowContext::destinationName(destination)));
        const QString name = MacWindowContext::destinationName(destination);
        ASSERT_EQ(root->context().destination(), destination) << name.toStdString();
        EXPECT_FALSE(root->showsRoom());
        EXPECT_EQ(detail(root)->objectName(), QString::fromLatin1(page)) << name.toStdString();
        EXPECT_TRUE(root->findChild<QWidget*>(QStringLiteral("window.titleRow"))->isVisible());
        EXPECT_FALSE(root->findChild<MacRoomHeader*>()->isVisible());
        // Away from the companion room only refresh is offered.
        EXPECT_NE(root->toolbar()->control(QStringLiteral("window.refresh")), nullptr);
        EXPECT_EQ(root->toolbar()->control(QStringLiteral("window.toolbox")), nullptr);
        if (title) {
            EXPECT_EQ(root->titleText(), QString::fromLatin1(title));
        }
        views.save(root, QStringLiteral("mainwindow-") + name);
        if (destination == Destination::plaza) {
            EXPECT_FALSE(root->sidebar()->values().selectedID) << "the plaza selects no companion";
            continue;
        }
        Views::click(root->findChild<QWidget*>(QStringLiteral("sidebar.section.companions")));
        EXPECT_TRUE(root->showsRoom());
    }
}

TEST_F(MacRootViewTest, TheInspectorFollowsTheWidthFullScreenAndTheRoom)
{
    MacRootView* root = openWindow({1280, 800});
    EXPECT_TRUE(root->context().inspectorVisible()) << "a wide window opens with the inspector";
    EXPECT_TRUE(root->findChild<MacRoomColumns*>()->showsConversation());
    root->measure({700, 800});
    EXPECT_FALSE(root->context().inspectorVisible());
    root->measure({900, 800});
    EXPECT_FALSE(root->context().inspectorVisible()) << "growing again does not reopen it";

    root->context().setInspectorVisible(true);
    root->setFullScreen(true);
    EXPECT_FALSE(root->context().inspectorVisible());
    EXPECT_FALSE(root->sidebarVisible());
    root->measure({600, 800});
    root->context().requestSearch();
    EXPECT_FALSE(root->sidebarVisible()) << "a search in full screen does not reveal the sidebar";
    root->setFullScreen(false);
    EXPECT_TRUE(root->context().inspectorVisible());
    EXPECT_TRUE(root->sidebarVisible());

    // Away from the room the inspector reads closed and keeps the user's choice for the return.
    root->context().setDestination(MacWindowContext::Destination::memories);
    EXPECT_FALSE(root->inspectorShown());
    root->setInspectorShown(false);
    EXPECT_TRUE(root->context().inspectorVisible());
    root->context().setDestination(MacWindowContext::Destination::companions);
    EXPECT_TRUE(root->inspectorShown());
}

TEST_F(MacRootViewTest, TwoWindowsKeepTheirOwnContextsAndARequestIsCarriedOutOnce)
{
    MacRootView* first = openWindow();
    MacRootView* second = openWindow();
    EXPECT_NE(first->context().id(), second->context().id());
    first->context().setDestination(MacWindowContext::Destination::memories);
    EXPECT_EQ(second->context().destination(), MacWindowContext::Destination::companions);

    // Targets the model would refuse never reach a window.
    EXPECT_FALSE(group->setUpdateTarget(JSONValue::decode(R"({"type":"companion","pet_id":"pet_gone"})")));
    EXPECT_FALSE(group->setUpdateTarget(JSONValue::decode(R"({"type":"dance"})")));
    ASSERT_TRUE(
        group->setUpdateTarget(JSONValue::decode(R"({"type":"companion","pet_id":"pet_mochi","playbook":"photo"})")));
    Views::settle();
    EXPECT_FALSE(group->updateTarget()) << "the first window to see it clears it";
    ASSERT_TRUE(spinUntil([&] { return first->context().roomTool() || second->context().roomTool(); }));
    EXPECT_NE(bool(first->context().roomTool()), bool(second->context().roomTool())) << "exactly one window acts";

    // A notebook request is routed by every window; the one toolbox ends with the last of them.
    group->requestNotebook();
    Views::settle();
    EXPECT_TRUE(first->context().toolboxPresented());
    EXPECT_TRUE(second->context().toolboxPresented());
    EXPECT_EQ(group->toolWindows().navigation().page(), QStringLiteral("notebook"));
    ASSERT_NE(group->toolWindows().toolbox(), nullptr);
    EXPECT_EQ(group->toolWindows().toolboxOwner(), second->context().id());
    EXPECT_EQ(group->toolWindows().toolbox()->parentWidget(), second->window());
    views.save(second, QStringLiteral("mainwindow-two-windows"));
}

TEST_F(MacRootViewTest, OpenedAddressesAreCheckedBeforeAnythingSwitches)
{
    MacRootView* root = openWindow();
    root->context().setDestination(MacWindowContext::Destination::memories);
    for (const char* refused : {"https://example.com/", "file:///etc/passwd", "palvine://settings/x"}) {
        EXPECT_FALSE(root->openURL(QString::fromLatin1(refused))) << refused;
        EXPECT_EQ(root->context().destination(), MacWindowContext::Destination::memories) << refused;
    }
    EXPECT_TRUE(root->openURL(QStringLiteral("palvine://notes/n1")));
    EXPECT_EQ(root->context().destination(), MacWindowContext::Destination::memories) << "a note leaves it alone";
    EXPECT_TRUE(root->openURL(QStringLiteral("palvine://open")));
    EXPECT_EQ(root->context().destination(), MacWindowContext::Destination::companions);
}

TEST_F(MacRootViewTest, WhatThePersonWroteStaysAndPendingRequestsWaitForTheirCompanion)
{
    MacRootView* root = openWindow();
    root->context().setDraft(QStringLiteral("pet_mochi"), QStringLiteral("my own words"));
    root->askCompanion(QStringLiteral("from the desktop"));
    EXPECT_EQ(root->context().draft(QStringLiteral("pet_mochi")), QStringLiteral("my own words\nfrom the desktop"));

    // A goodnight request for another companion waits until that companion is chosen.
    model->setGoodnightRequest(QStringLiteral("pet_bo"));
    Views::settle();
    EXPECT_EQ(model->goodnightRequest(), QStringLiteral("pet_bo"));
    auto* room = root->findChild<RoomView*>();
    ASSERT_NE(room, nullptr);
    QSignalSpy features(room, &RoomView::roomFeatureRequested);
    root->select(QStringLiteral("pet_bo"));
    ASSERT_TRUE(spinUntil([&] { return !model->goodnightRequest(); }));
    // The room on screen takes the page out of the window's mailbox.
    ASSERT_TRUE(spinUntil([&] { return !features.isEmpty(); }));
    EXPECT_EQ(features.last().first().toString(), QStringLiteral("goodnight"));
    EXPECT_FALSE(root->context().roomPage());

    // A note conversation request of this account waits the same way, and leaves with the account.
    group->setNoteChatRequest(MacMainWindowGroup::NoteChatRequest{QUuid::createUuid(), QStringLiteral("user_ada"),
                                                                  QStringLiteral("pet_kiko")});
    Views::settle();
    EXPECT_TRUE(group->noteChatRequest());
    model->setFocusMemoriesRequest(std::nullopt);
    model->setGoodnightRequest(QStringLiteral("pet_kiko"));
    ASSERT_FALSE(run(model->signOut(false)).error);
    Views::settle();
    EXPECT_FALSE(group->noteChatRequest());
    EXPECT_FALSE(model->goodnightRequest());
}

TEST_F(MacRootViewTest, TheToolboxOpensOnItsWallAndTheTourMovesOn)
{
    MacRootView* root = openWindow();
    UserDefaults::standard().setInteger(QStringLiteral("palvine.mac.tour"), 2);
    Views::settle();
    MacToolbarButton* toolbox = root->toolbar()->control(QStringLiteral("window.toolbox"));
    ASSERT_NE(toolbox, nullptr);
    EXPECT_TRUE(spinUntil([&] { return toolbox->property("glows").toBool(); }));
    views.save(root->toolbar(), QStringLiteral("mainwindow-toolbar-glow"));
    EXPECT_GE(toolbox->width(), 34);
    Views::click(toolbox);
    EXPECT_EQ(root->tour(), 3);
    EXPECT_TRUE(root->context().toolboxPresented());
    ASSERT_NE(group->toolWindows().toolbox(), nullptr);
    EXPECT_TRUE(group->toolWindows().toolbox()->isVisible());
    EXPECT_FALSE(group->toolWindows().navigation().page());
    EXPECT_EQ(group->toolWindows().toolbox()->parentWidget(), root->window()) << "it sits above its window";

    root->openTool(QStringLiteral("gym"));
    views.save(group->toolWindows().toolbox(), QStringLiteral("mainwindow-toolbox"));
    root->openTool(QStringLiteral("workout"));
    EXPECT_EQ(group->toolWindows().navigation().path, QStringList{QStringLiteral("workout")});
    root->detachTool(QStringLiteral("water"));
    EXPECT_NE(group->toolWindows().pages().value(QStringLiteral("water")), nullptr);
    EXPECT_EQ(group->toolWindows().navigation().path, QStringList{}) << "the toolbox steps back a page";

    // A word outside the toolbox closes it and goes to the room.
    root->openTool(QStringLiteral("rooms"));
    EXPECT_FALSE(root->context().toolboxPresented());
    EXPECT_FALSE(group->toolWindows().toolbox()->isVisible());
    ASSERT_NE(root->findChild<RoomView*>(), nullptr);
    EXPECT_EQ(root->findChild<RoomView*>()->lifePage(), QStringLiteral("rooms"));

    // Choosing another companion closes the pulled-out pages.
    root->select(QStringLiteral("pet_kiko"));
    ASSERT_TRUE(spinUntil([&] { return model->selectedID() == QStringLiteral("pet_kiko"); }));
    EXPECT_TRUE(spinUntil([&] { return group->toolWindows().pages().isEmpty(); }));
}

TEST_F(MacRootViewTest, SheetsOpenFromTheirStatesAndOneWithNothingToShowStaysAway)
{
    MacRootView* root = openWindow({1000, 700});
    // A dismissed sheet hides at once and is deleted later.
    const auto sheet = [root](const char* name) -> QWidget* {
        QWidget* found = root->findChild<QWidget*>(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto inboxShown = [root] {
        const auto* inbox = root->findChild<MacInboxView*>();
        return inbox && inbox->isVisible();
    };

    // The catalogue request becomes this window's sheet at the catalogue's size, and the request is spent.
    model->setCatalogFamily(QStringLiteral("dogs"));
    Views::click(root->findChild<QWidget*>(QStringLiteral("sidebar.official")));
    EXPECT_FALSE(model->catalogRequest());
    EXPECT_TRUE(root->catalogPresented());
    ASSERT_NE(sheet("mac.catalogue"), nullptr);
    // The catalogue's frame (860 by 668 here) within the sheet host's margins.
    EXPECT_EQ(sheet("mac.catalogue")->width(), 860);
    EXPECT_LE(sheet("mac.catalogue")->height(), 668);
    views.save(root, QStringLiteral("mainwindow-catalogue"));
    root->setCatalogPresented(false);
    Views::settle();
    EXPECT_EQ(sheet("mac.catalogue"), nullptr);
    EXPECT_FALSE(model->catalogFamily()) << "the family is one-shot";

    // The inbox opens for the selected companion at the inbox's size.
    root->context().setInboxPresented(true);
    Views::settle();
    ASSERT_TRUE(inboxShown());
    EXPECT_EQ(root->findChild<MacInboxView*>()->width(), 820);
    views.save(root, QStringLiteral("mainwindow-inbox"));
    root->context().setInboxPresented(false);
    Views::settle();
    EXPECT_FALSE(inboxShown());

    // Saying goodbye from a row's menu asks first, in a sheet naming the companion.
    EXPECT_EQ(root->findChild<NativeGoodbyeView*>(), nullptr);
    QMetaObject::invokeMethod(root, [root] {
        // The row menu's goodbye item stores the row; the sheet follows.
        for (MacSidebarCompanionRow* row : root->findChildren<MacSidebarCompanionRow*>()) {
            if (row->row().id == QLatin1String("pet_bo"))
                emit row->customContextMenuRequested(QPoint(1, 1));
        }
    });
    Views::settle();
    auto* menu = root->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().last()->trigger();
    Views::settle();
    auto* goodbye = root->findChild<NativeGoodbyeView*>();
    ASSERT_NE(goodbye, nullptr);
    EXPECT_TRUE(goodbye->isVisible());
    ASSERT_TRUE(root->goodbye());
    EXPECT_EQ(root->goodbye()->id, QStringLiteral("pet_bo"));
    views.save(root, QStringLiteral("mainwindow-goodbye"));
    menu->close();

    // Without a selected companion the inbox would be empty: it is not presented.
    ASSERT_FALSE(run(model->signOut(false)).error);
    root->context().setInboxPresented(true);
    Views::settle();
    EXPECT_FALSE(inboxShown());
}

TEST_F(MacRootViewTest, OneRefreshLoopServesEveryWindow)
{
    int refreshes = 0;
    group->setWidgetRefresh([&refreshes] { ++refreshes; });
    openWindow();
    openWindow();
    group->setApplicationActive(true);
    EXPECT_TRUE(group->refreshLoopRunning());
    EXPECT_EQ(refreshes, 1) << "one refresh however many windows are open";
    group->setApplicationActive(false);
    EXPECT_FALSE(group->refreshLoopRunning());
    group->setApplicationActive(true);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(MacRootViewTest, TheMemoriesPageBelongsToOneUserAndCompanion)
{
    MacMemoriesView memories(*model);
    EXPECT_EQ(memories.state(), MacMemoriesView::State::ready);
    EXPECT_EQ(memories.wallScope(), QStringLiteral("user_ada:pet_mochi"));
    const int made = memories.pagesMade();
    model->setError(QStringLiteral("unrelated change"));
    EXPECT_EQ(memories.pagesMade(), made) << "an unchanged pair keeps its page";
    EXPECT_EQ(MacMemoriesView::scopeKey(std::nullopt, QStringLiteral("c9")), QStringLiteral(":c9"));
    EXPECT_EQ(MacMemoriesView::scopeKey(QStringLiteral("u1"), std::nullopt), QStringLiteral("u1:"));
    ASSERT_FALSE(run(model->signOut(false)).error);
    EXPECT_EQ(memories.state(), MacMemoriesView::State::noCompanion);
}

} // namespace palvine::test
