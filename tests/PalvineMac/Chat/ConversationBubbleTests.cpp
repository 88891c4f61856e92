#include "PalvineKit/ChatThread/NativeChatBubble.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/Chat/ConversationBubble.h"
#include "tests/support/ViewHarness.h"

using namespace palvine;
using namespace palvine::test;

TEST(ConversationBubbleLayout, ClaimsTheOfferedWidthAndCapsTheBubble)
{
    struct Case {
        const char* name;
        bool mine;
        std::optional<double> offered;
        double contentWidth; // what the bubble's content would take at most
        QSizeF size;
        QRectF placed; // in bounds of the layout's own size at x = 10
    };
    const QList<Case> cases = {
        {"an unspecified width", false, std::nullopt, 500, {320, 40}, {10, 0, 274, 40}},
        {"a narrow reply hugs the leading edge", false, 400, 90, {400, 40}, {10, 0, 90, 40}},
        {"the user's line hugs the trailing edge", true, 400, 90, {400, 40}, {320, 0, 90, 40}},
        {"a long line is capped", true, 600, 900, {600, 40}, {336, 0, 274, 40}},
        {"less room than the cap", false, 200, 900, {200, 40}, {10, 0, 200, 40}},
        {"a negative width counts as none", false, -5, 90, {0, 40}, {10, 0, 0, 40}},
    };
    for (const Case& c : cases) {
        const ConversationBubbleLayout layout{c.mine};
        QList<double> offers;
        const auto measure = [&](double width) {
            offers.append(width);
            return QSizeF(std::min(width, c.contentWidth), 40);
        };
        const QSizeF size = layout.sizeThatFits(c.offered, measure);
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_LE(offers.last(), ConversationBubbleLayout::maximumWidth) << c.name;
        EXPECT_EQ(layout.place(QRectF(QPointF(10, 0), size), measure), c.placed) << c.name;
    }
}

class ConversationBubbleView : public ViewHarness {};

TEST_F(ConversationBubbleView, TheUsersLineIsWhiteOnTheTrailingSideAndALongReplyWraps)
{
    ChatMessage mine;
    mine.id = QStringLiteral("m1");
    mine.role = QStringLiteral("user");
    mine.content = QStringLiteral("Hi");
    ChatMessage reply;
    reply.id = QStringLiteral("m2");
    reply.role = QStringLiteral("pet");
    reply.content = QStringLiteral("A long reply that goes on and on about the sunny spot by the window, the "
                                   "birds outside and the warm floor, far wider than one bubble.");
    QWidget column;
    ConversationBubble short_(mine, QStringLiteral("Mochi"), {}, &column);
    ConversationBubble long_(reply, QStringLiteral("Mochi"), {}, &column);
    show(&column, QSize(420, 240));
    short_.setGeometry(0, 0, 420, short_.heightForWidth(420));
    long_.setGeometry(0, 60, 420, long_.heightForWidth(420));
    settle();

    EXPECT_EQ(short_.accessibleName(), QStringLiteral("You"));
    EXPECT_EQ(long_.accessibleName(), QStringLiteral("Mochi"));
    EXPECT_EQ(short_.bubble()->geometry().right(), 419) << "the user's bubble sits on the trailing edge";
    EXPECT_LT(short_.bubble()->width(), 80) << "a one-word bubble hugs its text";
    EXPECT_EQ(short_.text()->foregroundColor(), QColor(Qt::white));
    EXPECT_EQ(long_.bubble()->geometry().left(), 0);
    EXPECT_EQ(long_.bubble()->width(), 274);
    EXPECT_GT(long_.bubble()->height(), 2 * short_.bubble()->height()) << "the long reply wraps";
    save(&column, QStringLiteral("conversation-bubbles"));
}

TEST_F(ConversationBubbleView, AGrowingReplyIsMeasuredAfresh)
{
    ChatMessage reply;
    reply.id = QStringLiteral("m1");
    reply.role = QStringLiteral("pet");
    reply.content = QStringLiteral("I found");
    QWidget column;
    ConversationBubble bubble(reply, QStringLiteral("Mochi"), {}, &column);
    show(&column, QSize(420, 240));
    const int oneLine = bubble.heightForWidth(420);
    bubble.setText(QStringLiteral("I found a sunny spot by the window, and the birds outside, and the warm floor, "
                                  "far wider than one bubble."));
    const int wrapped = bubble.heightForWidth(420);
    EXPECT_GT(wrapped, oneLine) << "the longer text kept the short one's height";
    EXPECT_GT(bubble.bubble()->width(), 200) << "the bubble kept the short text's width";
}
