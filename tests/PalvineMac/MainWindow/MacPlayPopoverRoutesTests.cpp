#include "PalvineMac/MainWindow/MacPlayPopoverRoutes.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace palvine {
namespace {

using Kind = MacPlayRoute::Kind;
using Destination = MacWindowContext::Destination;

TEST(MacPlayPopoverRoutes, RouteTable)
{
    const std::pair<const char*, MacPlayRoute> cases[] = {
        {"together", {Kind::playTray, "together"}},
        {"guide", {Kind::playTray, "guide"}},
        {"games", {Kind::tool, "games"}},
        {"game:rps", {Kind::tool, "game:rps"}},
        {"songs", {Kind::tool, "songs"}},
        {"gym", {Kind::tool, "gym"}},
        {"skills", {Kind::destination, "skills", Destination::skills}},
        {"wardrobe", {Kind::destination, "wardrobe", Destination::wardrobe}},
        {"about", {Kind::destination, "about", Destination::about}},
        {"memories", {Kind::destination, "memories", Destination::memories}},
        {"rooms", {Kind::roomPage, "rooms"}},
        {"goodnight", {Kind::roomPage, "goodnight"}},
        {"game:four_row", {Kind::roomPage, "game:four_row"}},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(MacPlayPopoverRoutes::route(QString::fromLatin1(word)), expected) << word;
}

class MacPlayPopoverRoutesTest : public ::testing::Test {
protected:
    MacWindowContext context;
    bool showsRoom = true;
    std::optional<QString> account = QStringLiteral("user-1");
    std::optional<QString> pet = QStringLiteral("pet-1");
    QString scene = QStringLiteral("living_base");
    QStringList tools;
    MacPlayPopoverRoutes routes{context,
                                {[this] { return showsRoom; },
                                 [this] { return account; },
                                 [this] { return pet; },
                                 [this] { return scene; },
                                 [this](const QString& word) { tools << word; },
                                 {}}};
    QStringList ran;

    NativePlaySheetEntry entry(const QString& id, bool keepsOpen = false)
    {
        NativePlaySheetEntry made;
        made.id = id;
        made.keepsOpen = keepsOpen;
        made.run = [this, id] { ran << id; };
        return made;
    }
    void chooseAndClose(const QString& id, const std::function<void()>& meanwhile = {})
    {
        context.setPlayPresented(true);
        routes.choosePlayEntry(entry(id));
        EXPECT_FALSE(context.playPresented());
        routes.runPendingPlay();
        if (meanwhile)
            meanwhile();
        QCoreApplication::processEvents();
    }
};

TEST_F(MacPlayPopoverRoutesTest, RoutesChangeTheWindow)
{
    routes.openPlayRoute(QStringLiteral("games"));
    EXPECT_EQ(tools, QStringList{"games"});
    routes.openPlayRoute(QStringLiteral("skills"));
    EXPECT_EQ(context.destination(), Destination::skills);
    routes.openPlayRoute(QStringLiteral("stage"));
    EXPECT_EQ(context.destination(), Destination::companions);
    EXPECT_TRUE(context.playTrayPresented());
    routes.openPlayRoute(QStringLiteral("rooms"));
    EXPECT_EQ(context.roomPage(), QStringLiteral("rooms"));
    routes.photo();
    EXPECT_EQ(context.roomPage(), QStringLiteral("chatPhoto"));
    routes.voiceCall();
    EXPECT_EQ(context.roomPage(), QStringLiteral("voiceCall"));
    routes.conversation();
    EXPECT_TRUE(context.inspectorVisible());
}

TEST_F(MacPlayPopoverRoutesTest, AChosenEntryRunsOnceAfterTheCloseWhileItsWindowStaysTheSame)
{
    NativePlaySheetEntry off = entry(QStringLiteral("off"));
    off.disabled = true;
    context.setPlayPresented(true);
    routes.choosePlayEntry(off);
    routes.choosePlayEntry(NativePlaySheetEntry{});
    EXPECT_TRUE(context.playPresented());
    routes.choosePlayEntry(entry(QStringLiteral("keep"), true));
    EXPECT_EQ(ran, QStringList{"keep"});
    EXPECT_FALSE(routes.hasPendingPlay());
    EXPECT_TRUE(context.playPresented());

    chooseAndClose(QStringLiteral("plain"));
    routes.runPendingPlay();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"keep", "plain"})) << "once";

    SCOPED_TRACE("the window's play surface closing is the popover's close");
    context.setPlayPresented(true);
    routes.choosePlayEntry(entry(QStringLiteral("closed")));
    EXPECT_TRUE(ran.endsWith(QStringLiteral("plain")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.endsWith(QStringLiteral("closed")));

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case drops[] = {
        {"another companion", [this] { pet = QStringLiteral("pet-2"); }},
        {"no companion", [this] { pet.reset(); }},
        {"signed out", [this] { account.reset(); }},
        {"another scene", [this] { scene = QStringLiteral("kitchen_base"); }},
        {"away from the room", [this] { showsRoom = false; }},
    };
    for (const Case& c : drops) {
        SCOPED_TRACE(c.name);
        const auto saved = std::make_tuple(showsRoom, account, pet, scene);
        chooseAndClose(QStringLiteral("dropped"), c.change);
        EXPECT_FALSE(ran.contains(QStringLiteral("dropped")));
        std::tie(showsRoom, account, pet, scene) = saved;
    }

    SCOPED_TRACE("away from the room nothing can be chosen");
    showsRoom = false;
    routes.choosePlayEntry(entry(QStringLiteral("late"), true));
    EXPECT_FALSE(ran.contains(QStringLiteral("late")));
}

} // namespace
} // namespace palvine
