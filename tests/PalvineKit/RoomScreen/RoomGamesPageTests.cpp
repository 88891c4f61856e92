#include "PalvineKit/RoomScreen/NativeRoomGamesPage.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"
#include <QAbstractButton>

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace palvine {
namespace {

class RoomGamesPageTest : public test::ViewHarness {
protected:
    QTemporaryDir folder;
    std::unique_ptr<LifeRuntime> runtime;
    QStringList opened;

    // A life script whose registry answers `games` (a JSON text) for every kit.
    void script(const char* games)
    {
        QFile file(folder.filePath(QStringLiteral("life.js")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("var PalvineLife = {registry: function(text) { return JSON.stringify(") + games +
                   "); }};\n");
        file.close();
        runtime = std::make_unique<LifeRuntime>(folder.path());
    }
    std::unique_ptr<NativeRoomGamesPage> page(const QString& kit, NativeRoomGamesActions actions = {})
    {
        auto view = std::make_unique<NativeRoomGamesPage>(nullptr, QStringLiteral("pet_1"), QStringLiteral("Mochi"),
                                                          kit, std::move(actions), runtime.get());
        show(view.get(), QSize(420, 400));
        return view;
    }
    static void waitLoaded(NativeRoomGamesPage* view)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !view->loading(); }));
        settle();
    }
    static QStringList rows(NativeRoomGamesPage* view)
    {
        QStringList names;
        for (auto* row : view->findChildren<QAbstractButton*>())
            if (row->isVisible())
                names << row->objectName() + QStringLiteral(" ") + row->property("symbol").toString();
        return names;
    }
};

TEST_F(RoomGamesPageTest, TheHostsOpenActionsChooseTheForm)
{
    script(R"({"games": []})");
    struct Case {
        bool openGame;
        bool roomOpen;
        bool openRPS;
        bool cards;
        QStringList rpsThenFour; // what opening "rps" then "four_row" from a card does
    };
    const Case cases[] = {
        {true, false, false, true, {"game:rps", "game:four_row"}},
        {true, false, true, true, {"rps", "game:four_row"}},
        {false, true, false, true, {"room:rps", "room:four_row"}},
        {true, true, false, true, {"game:rps", "game:four_row"}},
        {false, false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openGame << c.roomOpen << c.openRPS);
        opened.clear();
        NativeRoomGamesActions actions;
        if (c.openGame)
            actions.openGame = [this](const QString& game) { opened << QStringLiteral("game:") + game; };
        if (c.roomOpen)
            actions.roomOpenGame = [this](const QString& game) { opened << QStringLiteral("room:") + game; };
        if (c.openRPS)
            actions.openRPS = [this] { opened << QStringLiteral("rps"); };
        auto view = page(QStringLiteral("human"), actions);
        EXPECT_EQ(view->showsCards(), c.cards);
        if (!c.cards)
            continue;
        view->openFromCard(QStringLiteral("rps"));
        view->openFromCard(QStringLiteral("four_row"));
        EXPECT_EQ(opened, c.rpsThenFour);
    }
}

TEST_F(RoomGamesPageTest, TheListShowsTheBoardGamesTheRegistryOffers)
{
    struct Case {
        const char* answer;
        const char* kit;
        bool openRPS;
        QStringList rows;
        const char* shot;
    };
    const Case cases[] = {
        {R"({"games": []})", "human@2", false, {"rps gamecontroller"}, nullptr},
        {R"({"games": []})", "human@2", true, {"rps hand.raised.fingers.spread"}, nullptr},
        {R"({"games": ["four_row", "memory_match", "balloon"]})",
         "cat@1",
         false,
         {"four_row gamecontroller", "memory_match gamecontroller"},
         "room-games-list"},
        {R"({"kit": "cat"})", "cat", false, {}, nullptr},
        {R"({"games": "four_row"})", "cat", false, {}, nullptr},
        {R"({"games": [3, null, {"id": "four_row"}, "memory_match"]})",
         "cat",
         false,
         {"memory_match gamecontroller"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        script(c.answer);
        NativeRoomGamesActions actions;
        if (c.openRPS)
            actions.openRPS = [this] { opened << QStringLiteral("rps"); };
        auto view = page(QString::fromLatin1(c.kit), actions);
        waitLoaded(view.get());
        EXPECT_EQ(view->kit(), NativeRoomGamesPage::kitBase(QString::fromLatin1(c.kit)));
        EXPECT_EQ(rows(view.get()), c.rows);
        EXPECT_FALSE(view->error());
        EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("games.title"))->text(), QStringLiteral("Games"));
        if (c.shot)
            save(view.get(), QString::fromLatin1(c.shot));
    }
    EXPECT_EQ(NativeRoomGamesPage::rowTitle(QStringLiteral("rps"), QStringLiteral("Mochi"), QStringLiteral("en")),
              QStringLiteral("Rock, paper, scissors with Mochi"));
}

TEST_F(RoomGamesPageTest, AnEmptyKitCallsNothing)
{
    script(R"({"games": ["four_row"]})");
    auto view = page(QString());
    settle();
    EXPECT_EQ(runtime->evaluations(), 0);
    EXPECT_TRUE(rows(view.get()).isEmpty());
    EXPECT_FALSE(view->error());
}

TEST_F(RoomGamesPageTest, AFailureStaysShownAboveRowsThatLoadLater)
{
    QFile file(folder.filePath(QStringLiteral("life.js")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("var PalvineLife = {registry: function(text) {\n"
               "  if (JSON.parse(text).kit === 'cat') throw new Error('no registry');\n"
               "  return JSON.stringify({games: ['four_row']}); }};\n");
    file.close();
    runtime = std::make_unique<LifeRuntime>(folder.path());
    auto view = page(QStringLiteral("cat@3"));
    waitLoaded(view.get());
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(view->findChild<NativeInlineFailure*>());
    EXPECT_TRUE(rows(view.get()).isEmpty());

    view->setKit(QStringLiteral("dog"));
    waitLoaded(view.get());
    EXPECT_EQ(rows(view.get()), QStringList({QStringLiteral("four_row gamecontroller")}));
    EXPECT_TRUE(view->error()) << "nothing clears the failure";
    bool shown = false;
    for (auto* failure : view->findChildren<NativeInlineFailure*>())
        shown = shown || failure->isVisible(); // the notice is made anew with the rows
    EXPECT_TRUE(shown);
}

TEST_F(RoomGamesPageTest, ALinkAsksForTheGameScreenOnTheEnclosingStack)
{
    script(R"({"games": ["memory_match"]})");
    auto* view = new NativeRoomGamesPage(nullptr, QStringLiteral("pet_1"), QStringLiteral("Mochi"),
                                         QStringLiteral("dog"), {}, runtime.get());
    NativeNavigationStack stack(view);
    QStringList made;
    view->setGameScreens([&made](const QString& game) {
        made << game;
        return new QLabel(game);
    });
    QSignalSpy requested(view, &NativeRoomGamesPage::gameScreenRequested);
    show(&stack, QSize(420, 400));
    waitLoaded(view);
    click(find(view, QStringLiteral("memory_match")));
    EXPECT_EQ(requested.size(), 1);
    EXPECT_EQ(made, QStringList({QStringLiteral("memory_match")}));
    EXPECT_EQ(stack.depth(), 2);
}

} // namespace
} // namespace palvine
