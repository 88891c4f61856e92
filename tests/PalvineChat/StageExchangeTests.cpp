#include "PalvineKit/Chat/NativeStageExchange.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "tests/support/ViewHarness.h"

#include <QLabel>
#include <QTextEdit>

using namespace palvine;
using namespace palvine::test;

TEST(NativeStageExchange, RevealsWholeUserPerceivedCharactersRoundingHalfUp)
{
    const QString accented = QStringLiteral("cafe\u0301s"); // "e" and a combining accent are one character
    struct Case {
        QString text;
        std::optional<double> progress;
        QString revealed;
    };
    const Case cases[] = {
        {QStringLiteral("hello"), std::nullopt, QStringLiteral("hello")},
        {QStringLiteral("hello"), 0.5, QStringLiteral("hel")},
        {QStringLiteral("hello"), 0.0, QString()},
        {QStringLiteral("hello"), -2.0, QString()},
        {QStringLiteral("hello"), 1.7, QStringLiteral("hello")},
        {accented, 0.8, QStringLiteral("cafe\u0301")},
        {accented, 0.6, QStringLiteral("caf")},
        {QStringLiteral("a\U0001F469\u200D\U0001F467b"), 0.5, QStringLiteral("a\U0001F469\u200D\U0001F467")},
    };
    for (const Case& c : cases) {
        const auto [revealed, rest] = NativeStageExchange::revealSplit(c.text, c.progress);
        EXPECT_EQ(revealed, c.revealed) << c.text.toStdString() << " " << c.progress.value_or(-1);
        EXPECT_EQ(revealed + rest, c.text);
    }
}

class StageExchange : public ViewHarness {};

TEST_F(StageExchange, ThinkingShowsTheTypingPlaceAndHidesTheHintButNotTheCards)
{
    auto* cards = new QLabel(QStringLiteral("card"));
    cards->setObjectName(QStringLiteral("cards"));
    NativeStageExchange thinking(QStringLiteral("What's for dinner?"), QStringLiteral("Soup"), true, std::nullopt,
                                 QStringLiteral("Mochi is listening"), cards);
    show(&thinking, QSize(320, 200));
    EXPECT_NE(thinking.findChild<QWidget*>("room.exchange.typing"), nullptr);
    EXPECT_EQ(thinking.findChild<QWidget*>("room.exchange.text"), nullptr);
    EXPECT_EQ(thinking.findChild<QWidget*>("room.exchange.hint"), nullptr);
    EXPECT_NE(thinking.findChild<QWidget*>("cards"), nullptr);

    NativeStageExchange quiet(QString(), QString(), false, std::nullopt, QStringLiteral("Say hello"));
    show(&quiet, QSize(320, 160));
    EXPECT_EQ(quiet.findChild<QWidget*>("room.exchange.user"), nullptr);
    EXPECT_NE(quiet.findChild<QWidget*>("room.exchange.typing"), nullptr);
    EXPECT_NE(quiet.findChild<QWidget*>("room.exchange.hint"), nullptr);
}

TEST_F(StageExchange, AReplyBeingSpokenShowsItsWholeLayoutWithTheRestMuted)
{
    const QString reply = QStringLiteral("<b>Soup</b> tonight, with bread from the corner bakery.");
    NativeStageExchange exchange(QStringLiteral("What's for dinner?"), reply, false, 0.4,
                                 QStringLiteral("Mochi is listening"));
    show(&exchange, QSize(320, 220));
    auto* text = find<QTextEdit>(&exchange, "room.exchange.text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), reply) << "the reply was read as markup";
    EXPECT_EQ(find<QLabel>(&exchange, "room.exchange.user")->textFormat(), Qt::PlainText);
    save(&exchange, QStringLiteral("stage-exchange"));
}
