#include "PalvineMac/Chat/MacConversationSearch.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

ChatMessage message(const QString& id, const QString& content, std::optional<QString> createdAt = std::nullopt)
{
    ChatMessage made;
    made.id = id;
    made.role = QStringLiteral("pet");
    made.content = content;
    made.createdAt = std::move(createdAt);
    return made;
}

QStringList ids(const QList<ChatMessage>& messages)
{
    QStringList found;
    for (const ChatMessage& m : messages)
        found.append(m.id);
    return found;
}

} // namespace

TEST(MacConversationSearch, FoldsCaseAccentsAndWidth)
{
    struct Case {
        const char* text;
        const char* search;
        bool found;
    };
    const Case cases[] = {
        {"We had crème brûlée", "CREME BRULEE", true},
        {"Café au lait", "cafe", true},
        {"ＴＯＫＹＯ trip", "tokyo", true}, // full-width letters
        {"Straße", "STRASSE", true},        // case folding expands
        {"naïve", "naive", true},
        {"ｶﾀｶﾅ", "カタカナ", true}, // half-width kana
        {"tea", "coffee", false},
        {"resume", "résumé", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacConversationSearch::contains(QString::fromUtf8(c.text), QString::fromUtf8(c.search)), c.found)
            << c.text << " / " << c.search;
}

TEST(MacConversationSearch, ShowsOnlyShownMessagesAndSearchesTextAndCreationTime)
{
    const QList<ChatMessage> messages{
        message("a", "Good morning!", QStringLiteral("2025-03-14T08:00:00Z")),
        message("hidden", ""),
        message("b", "Crème brûlée tonight?", QStringLiteral("2025-04-01T19:00:00Z")),
    };
    EXPECT_EQ(ids(MacConversationSearch::visibleMessages(messages, QString())), (QStringList{"a", "b"}));
    EXPECT_EQ(ids(MacConversationSearch::visibleMessages(messages, QStringLiteral("   "))), (QStringList{"a", "b"}));
    EXPECT_EQ(ids(MacConversationSearch::visibleMessages(messages, QStringLiteral(" creme "))), QStringList{"b"});
    EXPECT_EQ(ids(MacConversationSearch::visibleMessages(messages, QStringLiteral("2025-03"))), QStringList{"a"});
    EXPECT_TRUE(MacConversationSearch::visibleMessages(messages, QStringLiteral("hidden")).isEmpty());
}
