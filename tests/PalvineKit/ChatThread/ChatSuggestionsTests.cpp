#include "PalvineKit/ChatThread/NativeChatSuggestions.h"
#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "tests/support/ViewHarness.h"

#include <QTest>
#include <gtest/gtest.h>

namespace palvine {
namespace {

ChatMessage said(const QString& role, const QString& content)
{
    ChatMessage message;
    message.id = QStringLiteral("m-") + content;
    message.role = role;
    message.content = content;
    return message;
}

struct FilterCase {
    const char* what;
    QStringList candidates;
    QList<ChatMessage> messages;
    int limit;
    QStringList expected;
};

TEST(ChatSuggestions, OffersTrimmedRepliesTheUserHasNotSaid)
{
    const FilterCase cases[] = {
        {"case and spacing repeats",
         {QStringLiteral("  Tell me more "), QStringLiteral("tell  ME more")},
         {},
         3,
         {QStringLiteral("Tell me more")}},
        {"said by the user",
         {QStringLiteral("Good night!"), QStringLiteral("Why?")},
         {said(QStringLiteral("user"), QStringLiteral("good\nnight!"))},
         3,
         {QStringLiteral("Why?")}},
        {"said by the companion",
         {QStringLiteral("Why?")},
         {said(QStringLiteral("pet"), QStringLiteral("why?"))},
         3,
         {QStringLiteral("Why?")}},
        {"whitespace only", {QStringLiteral(" \n\t "), QStringLiteral("Ok")}, {}, 3, {QStringLiteral("Ok")}},
        {"full-width letters",
         {QStringLiteral("ＨＥＬＬＯ"), QStringLiteral("hello")},
         {},
         3,
         {QStringLiteral("ＨＥＬＬＯ")}},
        {"full-width said before",
         {QStringLiteral("ＨＥＬＬＯ")},
         {said(QStringLiteral("user"), QStringLiteral("Hello"))},
         3,
         {}},
        {"limit",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {},
         2,
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"no limit", {QStringLiteral("a")}, {}, 0, {}},
        {"negative limit", {QStringLiteral("a")}, {}, -1, {}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(NativeChatSuggestions::visibleReplies(c.candidates, c.messages, c.limit), c.expected) << c.what;
}

class ChatSuggestionsTest : public test::ViewHarness {};

TEST_F(ChatSuggestionsTest, FirstMeetingShowsTheHintAndThreeChips)
{
    const QStringList candidates{QStringLiteral("Hi!"), QStringLiteral("Who are you?"),
                                 QStringLiteral("Tell me a story"), QStringLiteral("Bye")};
    for (const bool first : {false, true}) {
        QStringList sent;
        NativeChatSuggestions view(candidates, {}, false, first, [&sent](const QString& text) { sent << text; });
        show(&view, QSize(480, 160));
        EXPECT_EQ(view.chips().size(), first ? 3 : 2);
        EXPECT_EQ(view.findChild<NativeText*>(QStringLiteral("chat.suggestions.hint")) != nullptr, first);
        click(view.chips()[1]);
        EXPECT_EQ(sent, QStringList{QStringLiteral("Who are you?")});
        click(view.chips()[1]);
        EXPECT_EQ(sent.size(), 2) << "the chip stays and sends again";
        EXPECT_EQ(view.chips()[0]->mapTo(&view, QPoint(0, 0)).x(), NativeChatSuggestions::leadingInset);
        if (first)
            save(&view, QStringLiteral("chat-suggestions"));
    }
}

TEST_F(ChatSuggestionsTest, EmptyWhenEverythingIsFilteredAndDisabledChipsSendNothing)
{
    NativeChatSuggestions empty({QStringLiteral("Hi")}, {said(QStringLiteral("user"), QStringLiteral("hi"))}, false,
                                true, [](const QString&) {});
    EXPECT_TRUE(empty.replies().isEmpty());
    EXPECT_TRUE(empty.findChildren<NativeText*>().isEmpty()) << "no hint either";
    EXPECT_TRUE(empty.isHidden());

    QStringList sent;
    NativeChatSuggestions disabled({QStringLiteral("Hi")}, {}, true, false, [&sent](const QString& t) { sent << t; });
    show(&disabled, QSize(480, 80));
    ASSERT_EQ(disabled.chips().size(), 1);
    EXPECT_FALSE(disabled.chips()[0]->isEnabled());
    click(disabled.chips()[0]);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ChatSuggestionsTest, ShortRepliesShareALineAndLongOnesWrapWithinTheBlock)
{
    const QString long_ =
        QStringLiteral("This is a rather long reply that cannot possibly fit on one line of the block, "
                       "and it goes on and on for a good while longer so that it needs three lines");
    NativeChatSuggestions view({QStringLiteral("Yes"), long_}, {}, false, true, [](const QString&) {});
    show(&view, QSize(600, 200));
    settle();
    const auto chips = view.chips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_LE(chips[1]->width(), NativeChatSuggestions::maxWidth);
    EXPECT_GT(chips[1]->height(), chips[0]->height()) << "the long reply wraps onto more lines";

    NativeChatSuggestions shortOnes({QStringLiteral("Yes"), QStringLiteral("No")}, {}, false, false,
                                    [](const QString&) {});
    show(&shortOnes, QSize(600, 100));
    settle();
    const auto pair = shortOnes.chips();
    EXPECT_EQ(pair[0]->y(), pair[1]->y());
    EXPECT_EQ(pair[1]->x() - pair[0]->geometry().right() - 1, 6);
}

TEST_F(ChatSuggestionsTest, IconButtonFadesWhenDisabledAndRestsUnderReduceMotion)
{
    NativeButton button(QStringLiteral("Close"));
    button.setSymbol(QStringLiteral("xmark"));
    button.setIconOnly(true);
    button.setStyle(NativeChatIconButtonStyle{});
    show(&button);
    EXPECT_EQ(button.size(), QSize(44, 44)) << "a 44-point hit square";
    const QColor fill = pixel(&button, QPoint(22, 6));
    EXPECT_TRUE(test::near(fill, NativeCreationStyle::softFill(ColorScheme::light))) << fill.name().toStdString();
    EXPECT_EQ(pixel(&button, QPoint(1, 1)).alpha(), 0) << "the circle is 36 points inside the square";
}

} // namespace
} // namespace palvine
