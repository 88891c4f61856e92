#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/Shell/MacWindowRouter.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace palvine {

namespace {

using Destination = MacWindowContext::Destination;
using InspectorTab = MacWindowContext::InspectorTab;

struct Window {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    MacWindowContext context;
};

std::unique_ptr<Window> mainWindow(MacWindowRouter& router, bool registered = true)
{
    auto window = std::make_unique<Window>();
    MacWindowRouter::markMainWindow(window->widget.get());
    window->widget->show();
    if (registered)
        router.registerMainWindow(window->widget.get(), window->context);
    return window;
}

} // namespace

TEST(MacWindowContextTest, DestinationAwayFromTheRoomClosesItsPanelsAndTheTrayToggles)
{
    MacWindowContext context;
    context.setPlayPresented(true);
    context.setToolboxPresented(true);
    context.openPlayTray();
    context.setPlayPresented(true);
    context.setDestination(Destination::companions);
    EXPECT_TRUE(context.playPresented() && context.playTrayPresented() && context.toolboxPresented());
    context.setDestination(Destination::memories);
    EXPECT_FALSE(context.playPresented() || context.playTrayPresented() || context.toolboxPresented());

    context.setDestination(Destination::plaza);
    context.setPlayPresented(true);
    context.togglePlayTray();
    EXPECT_EQ(context.destination(), Destination::companions);
    EXPECT_FALSE(context.playPresented());
    EXPECT_TRUE(context.playTrayPresented());
    context.togglePlayTray();
    EXPECT_FALSE(context.playTrayPresented());
    EXPECT_EQ(context.destination(), Destination::companions);
}

TEST(MacWindowContextTest, AnotherAccountClearsWhatBelongedToThePreviousOne)
{
    MacWindowContext context;
    context.resetForAccount(QStringLiteral("a"));
    context.setDraft(QStringLiteral("pet"), QStringLiteral("half a thought"));
    context.setInboxPresented(true);
    context.setFloating(true);
    context.setInspectorTab(InspectorTab::props);
    context.setInspectorVisible(true);
    context.setDestination(Destination::skills);
    context.requestSearch();

    context.resetForAccount(QStringLiteral("a"));
    EXPECT_EQ(context.draftFor(QStringLiteral("pet")), QStringLiteral("half a thought"));
    EXPECT_TRUE(context.inboxPresented());

    for (const std::optional<QString>& next : {std::optional<QString>(), std::optional<QString>(QStringLiteral("b"))}) {
        context.setDraft(QStringLiteral("pet"), QStringLiteral("again"));
        context.setInspectorVisible(true);
        context.setDestination(Destination::skills);
        context.resetForAccount(next);
        EXPECT_EQ(context.accountID(), next);
        EXPECT_TRUE(context.drafts().isEmpty());
        EXPECT_EQ(context.destination(), Destination::companions);
        EXPECT_FALSE(context.inspectorVisible());
        EXPECT_FALSE(context.inboxPresented());
        EXPECT_TRUE(context.floating());
        EXPECT_EQ(context.inspectorTab(), InspectorTab::props);
        EXPECT_EQ(context.searchRequest(), 1);
    }
    context.setDraft(QStringLiteral("pet"), QStringLiteral("kept"));
    EXPECT_EQ(context.draftFor(std::nullopt), std::nullopt);
    EXPECT_EQ(context.draftFor(QStringLiteral("other")), std::nullopt);
}

TEST(MacWindowContextTest, InspectorTabsReadOnlyTheirExactRawValues)
{
    const struct {
        const char* raw;
        std::optional<InspectorTab> tab;
    } cases[] = {{"today", InspectorTab::today},
                 {"conversation", InspectorTab::conversation},
                 {"props", InspectorTab::props},
                 {"Today", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& entry : cases) {
        EXPECT_EQ(MacWindowContext::inspectorTab(QString::fromLatin1(entry.raw)), entry.tab) << entry.raw;
        if (entry.tab) {
            EXPECT_EQ(MacWindowContext::rawValue(*entry.tab), QString::fromLatin1(entry.raw));
        }
    }
}

TEST(MacWindowRouterTest, RoutesChangeTheWindowAsTheirKindSays)
{
    const struct {
        const char* route;
        bool inspector;
        std::optional<QString> page;
    } cases[] = {{"trip", false, QStringLiteral("trip")},
                 {"conversation", true, QStringLiteral("before")},
                 {"momentConversation", true, QStringLiteral("before")}};
    for (const auto& entry : cases) {
        MacWindowContext context;
        context.setRoomPage(QStringLiteral("before"));
        context.setDestination(Destination::plaza);
        context.setInspectorTab(InspectorTab::today);
        context.setMomentConversation(JSONValue(QStringLiteral("moment")));
        context.setMomentConversationPetID(QStringLiteral("pet"));
        MacWindowRouter::applyRoute(QString::fromLatin1(entry.route), context);
        EXPECT_EQ(context.destination(), Destination::companions) << entry.route;
        EXPECT_EQ(context.roomPage(), entry.page) << entry.route;
        EXPECT_EQ(context.inspectorVisible(), entry.inspector) << entry.route;
        EXPECT_EQ(context.inspectorTab(), entry.inspector ? InspectorTab::conversation : InspectorTab::today);
        EXPECT_EQ(context.momentConversation().has_value(), !entry.inspector) << entry.route;
        EXPECT_EQ(context.momentConversationPetID().has_value(), !entry.inspector) << entry.route;
    }
}

TEST(MacWindowRouterTest, WithoutAMainWindowTheRouteWaitsForTheNextWindowThatRegisters)
{
    MacWindowRouter router;
    int opened = 0;
    EXPECT_EQ(router.openMainWindow(QStringLiteral("trip"), nullptr, {}, [&] { ++opened; }), nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(router.pendingRoute(), QStringLiteral("trip"));

    auto window = mainWindow(router);
    EXPECT_EQ(router.pendingRoute(), std::nullopt);
    EXPECT_EQ(window->context.roomPage(), QStringLiteral("trip"));
    EXPECT_EQ(window->context.destination(), Destination::companions);
    EXPECT_FALSE(window->context.inspectorVisible());
    EXPECT_EQ(window->context.window(), window->widget.get());

    // A later call without a route and without a window drops a route still waiting.
    router.openMainWindow(QStringLiteral("trip"), nullptr, {}, [] {});
    router.openMainWindow(std::nullopt, nullptr, {}, [] {});
    EXPECT_EQ(router.pendingRoute(), std::nullopt);
}

TEST(MacWindowRouterTest, TheTargetIsTheCallersWindowThenTheActiveThenTheFirstRegisteredThenAnyMarked)
{
    MacWindowRouter router;
    auto first = mainWindow(router);
    auto second = mainWindow(router);
    auto unregistered = mainWindow(router, false);
    QWidget other;
    other.show();
    const QList<QWidget*> all{&other, unregistered->widget.get(), first->widget.get(), second->widget.get()};
    const auto never = [] { ADD_FAILURE() << "no window should open"; };

    second->widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->widget->isActiveWindow(); }));
    EXPECT_EQ(router.openMainWindow(std::nullopt, nullptr, all, never), second->widget.get());
    EXPECT_EQ(router.focusedContext(), &second->context);
    EXPECT_EQ(router.openMainWindow(std::nullopt, &first->context, all, never), first->widget.get());

    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    EXPECT_EQ(router.openMainWindow(std::nullopt, nullptr, all, never), first->widget.get());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    EXPECT_EQ(router.focusedContext(), nullptr) << "focus outside the main windows";

    // Marked but never registered: brought forward, the route dropped, nothing left pending.
    const QList<QWidget*> onlyMarked{&other, unregistered->widget.get()};
    EXPECT_EQ(router.openMainWindow(QStringLiteral("trip"), nullptr, onlyMarked, never), unregistered->widget.get());
    EXPECT_EQ(unregistered->context.roomPage(), std::nullopt);
    EXPECT_EQ(router.pendingRoute(), std::nullopt);

    // A closed window leaves the table by itself.
    QWidget* gone = second->widget.get();
    second.reset();
    EXPECT_EQ(router.context(gone), nullptr);
}

TEST(MacWindowRouterTest, AMinimisedMainWindowIsRestoredAndShowsTheRoute)
{
    MacWindowRouter router;
    auto window = mainWindow(router);
    window->widget->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->widget->isMinimized(); }));
    router.openMainWindow(QStringLiteral("conversation"), nullptr, {window->widget.get()}, [] {});
    EXPECT_FALSE(window->widget->isMinimized());
    EXPECT_TRUE(window->context.inspectorVisible());
    EXPECT_EQ(window->context.inspectorTab(), InspectorTab::conversation);
}

} // namespace palvine
