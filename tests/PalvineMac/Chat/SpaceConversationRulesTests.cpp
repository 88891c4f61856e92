#include "PalvineMac/Chat/SpaceConversationRules.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

// "u" a user line, "r" a rateable reply, "p" a reply that is not rateable; ids are their positions.
QList<ChatMessage> thread(const QString& shape)
{
    QList<ChatMessage> messages;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        ChatMessage message;
        message.id = QString::number(i);
        message.role = shape.at(i) == u'u' ? QStringLiteral("user") : QStringLiteral("pet");
        message.content = QStringLiteral("line");
        if (shape.at(i) == u'r')
            message.source = QStringLiteral("llm");
        messages.append(message);
    }
    return messages;
}

} // namespace

TEST(SpaceConversationRules, OnlyTheNewestRateableReplySinceTheUserWroteGetsTheFeedbackRow)
{
    struct Case {
        const char* name;
        QString shape;
        QString search;
        bool sending;
        std::optional<QString> target;
    };
    const QList<Case> cases = {
        {"the newest reply after the user's line", QStringLiteral("urur"), {}, false, QStringLiteral("3")},
        {"a reply that cannot be rated is passed over", QStringLiteral("urrp"), {}, false, QStringLiteral("2")},
        {"nothing rateable since the user wrote", QStringLiteral("rup"), {}, false, std::nullopt},
        {"the user wrote last", QStringLiteral("ru"), {}, false, std::nullopt},
        {"no user line: the newest rateable of all", QStringLiteral("rrp"), {}, false, QStringLiteral("1")},
        {"while sending", QStringLiteral("ur"), {}, true, std::nullopt},
        {"while searching, even blanks", QStringLiteral("ur"), QStringLiteral(" "), false, std::nullopt},
        {"an empty thread", QString(), {}, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpaceConversationRules::feedbackTargetID(thread(c.shape), c.search, c.sending), c.target) << c.name;
}

TEST(SpaceConversationRules, ReplyActionsOpenTheirPageOrTheMemories)
{
    const QList<QPair<QString, std::optional<QString>>> pages = {
        {QStringLiteral("play"), QStringLiteral("games")},
        {QStringLiteral("focus"), QStringLiteral("focus")},
        {QStringLiteral("breathe"), QStringLiteral("breathe")},
        {QStringLiteral("workout"), QStringLiteral("gym")},
        {QStringLiteral("photo"), QStringLiteral("creations")},
        {QStringLiteral("Play"), std::nullopt},
        {QStringLiteral("remember"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [action, page] : pages)
        EXPECT_EQ(SpaceConversationRules::roomPage(action), page) << action.toStdString();

    MacWindowContext context;
    SpaceConversationRules::replyAction(QStringLiteral("workout"), context)();
    EXPECT_EQ(context.roomPage(), QStringLiteral("gym"));
    SpaceConversationRules::replyAction(QStringLiteral("remember"), context)();
    EXPECT_EQ(context.destination(), MacWindowContext::Destination::memories);
    EXPECT_FALSE(SpaceConversationRules::replyAction(QStringLiteral("dance"), context));
}
