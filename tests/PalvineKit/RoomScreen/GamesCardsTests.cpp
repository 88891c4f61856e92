#include "PalvineKit/RoomScreen/NativeMacGamesCards.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>

namespace palvine {
namespace {

class GamesCardsTest : public test::ViewHarness {
protected:
    QTemporaryDir folder;
    std::unique_ptr<LifeRuntime> runtime;
    QStringList opened;

    // A life script whose registry answers `body` (JavaScript returning the answer object).
    void script(const char* body)
    {
        QFile file(folder.filePath(QStringLiteral("life.js")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("var calls = 0;\nvar PalvineLife = {registry: function(text) { calls += 1; ") + body +
                   " }};\n");
        file.close();
        runtime = std::make_unique<LifeRuntime>(folder.path());
    }
    std::unique_ptr<NativeMacGamesCards> cards(const QString& kit)
    {
        auto view = std::make_unique<NativeMacGamesCards>(
            nullptr, QStringLiteral("pet_1"), QStringLiteral("Mochi"), kit,
            [this](const QString& game) { opened << game; }, runtime.get());
        show(view.get(), QSize(760, 720));
        return view;
    }
    static QStringList shown(NativeMacGamesCards* view)
    {
        QStringList names;
        for (auto* card : view->findChildren<QAbstractButton*>())
            if (card->isVisible() && card->objectName().startsWith(QStringLiteral("games.card.")))
                names << card->objectName().mid(11);
        return names;
    }
};

TEST_F(GamesCardsTest, FiltersKeepTheRegistryOrder)
{
    script(R"(return JSON.stringify({games: ["memory_match", "simon", "four_row"]});)");
    auto view = cards(QStringLiteral("human@1"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->loading(); }));
    settle();
    const QStringList all{"memory_match", "four_row", "rps", "balloon", "ducklings", "pillows"};
    EXPECT_EQ(view->games(), all);
    struct Case {
        const char* filter;
        QStringList games;
    };
    const Case cases[] = {{"all", all},
                          {"versus", {"memory_match", "four_row", "rps"}},
                          {"together", {"balloon", "ducklings", "pillows"}}};
    for (const Case& c : cases) {
        click(find(view.get(), QStringLiteral("games.filter.") + QString::fromLatin1(c.filter)));
        settle();
        EXPECT_EQ(view->filter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(view->visibleGames(), c.games);
        EXPECT_EQ(shown(view.get()), c.games) << c.filter;
    }
    click(find(view.get(), QStringLiteral("games.filter.all")));
    settle();
    save(view.get(), QStringLiteral("games-cards"));
    click(find(view.get(), QStringLiteral("games.card.ducklings")));
    EXPECT_EQ(opened, QStringList({QStringLiteral("ducklings")}));
}

TEST_F(GamesCardsTest, CardTexts)
{
    const QString en = QStringLiteral("en");
    const QString name = QStringLiteral("Mochi");
    EXPECT_EQ(NativeMacGamesCards::title(QStringLiteral("four_row"), name, en),
              QStringLiteral("Four in a row with Mochi"));
    EXPECT_EQ(NativeMacGamesCards::title(QStringLiteral("simon"), name, en), QStringLiteral("Play"));
    EXPECT_EQ(NativeMacGamesCards::title(QStringLiteral("balloon"), name, en), QStringLiteral("Balloon Pop"));
    EXPECT_EQ(NativeMacGamesCards::chipText(QStringLiteral("rps"), QStringLiteral("Mochi"), en),
              QStringLiteral("Against Mochi"));
    EXPECT_EQ(NativeMacGamesCards::chipText(QStringLiteral("pillows"), QStringLiteral("Mochi"), en),
              QStringLiteral("Games"));
    EXPECT_EQ(NativeMacGamesCards::bestText(QStringLiteral("ducklings"), 0, en), QStringLiteral("Best: 0 ducklings"));
}

TEST_F(GamesCardsTest, AMemorialCompanionHasNoCardsAndNoCall)
{
    script(R"(return JSON.stringify({games: ["four_row"]});)");
    auto view = cards(QStringLiteral("cat-memorial@1"));
    settle();
    EXPECT_TRUE(view->games().isEmpty());
    EXPECT_EQ(runtime->evaluations(), 0);
    EXPECT_TRUE(shown(view.get()).isEmpty());
}

TEST_F(GamesCardsTest, AFailureOffersARetryThatFillsTheGrid)
{
    script(R"(if (calls === 1) throw new Error("not yet"); return JSON.stringify({games: []});)");
    auto view = cards(QStringLiteral("cat"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->loading(); }));
    settle();
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(shown(view.get()).isEmpty());
    NativeInlineFailure* failure = nullptr;
    for (auto* notice : view->findChildren<NativeInlineFailure*>())
        if (notice->isVisible())
            failure = notice; // earlier notices are on their way out
    ASSERT_TRUE(failure);
    click(failure->retryButton());
    ASSERT_TRUE(test::spinUntil([&] { return !view->error(); }));
    settle();
    EXPECT_EQ(shown(view.get()), QStringList({"balloon", "ducklings", "pillows"}));
}

} // namespace
} // namespace palvine
