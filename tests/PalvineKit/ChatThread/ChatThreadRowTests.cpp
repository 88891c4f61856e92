#include "PalvineKit/ChatThread/NativeChatBubble.h"
#include "PalvineKit/ChatThread/NativeChatBubbleShape.h"
#include "PalvineKit/ChatThread/NativeChatRow.h"
#include "PalvineKit/ChatThread/NativeTypingDots.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

TEST(ChatBubbleShape, TailTightensOnlyTheSpeakersBottomCorner)
{
    const QRectF box(0, 0, 100, 60);
    // A point just inside each bottom corner is covered only when that corner is tight.
    const QPointF bottomLeft(2.5, 57.5);
    const QPointF bottomRight(97.5, 57.5);
    struct Case {
        bool mine, tail, leftCovered, rightCovered;
    };
    for (const Case c : {Case{true, false, false, false}, Case{false, false, false, false},
                         Case{true, true, false, true}, Case{false, true, true, false}}) {
        const QPainterPath path = NativeChatBubbleShape::path(box, c.mine, c.tail);
        EXPECT_EQ(path.contains(bottomLeft), c.leftCovered) << c.mine << c.tail;
        EXPECT_EQ(path.contains(bottomRight), c.rightCovered) << c.mine << c.tail;
        EXPECT_FALSE(path.contains(QPointF(1.5, 1.5))) << "top corners stay round";
    }
}

TEST(ChatBubbleShape, UserBubbleKeepsTheLightRedAndOnlyTheLightCompanionBubbleCastsAShadow)
{
    EXPECT_EQ(NativeChatBubbleShape::fill(true, ColorScheme::dark), QColor(0xC7, 0x47, 0x38));
    EXPECT_EQ(NativeChatBubbleShape::fill(false, ColorScheme::dark), QColor(0x2B, 0x25, 0x22));
    EXPECT_EQ(NativeChatBubbleShape::fill(false, ColorScheme::light), QColor(Qt::white));
    EXPECT_EQ(NativeChatBubbleShape::shadowOpacity(false, ColorScheme::light), 0.06);
    EXPECT_EQ(NativeChatBubbleShape::shadowOpacity(false, ColorScheme::dark), 0);
    EXPECT_EQ(NativeChatBubbleShape::shadowOpacity(true, ColorScheme::light), 0);
}

TEST(TypingDots, RiseInAWaveThatEachDotFollowsAndRestUnderReduceMotion)
{
    // A quarter period in, dot 0 is at its peak; the others lag 0.7 radians each.
    const double quarter = NativeTypingDots::period / 4;
    EXPECT_NEAR(NativeTypingDots::wave(quarter, 0, false), 1, 1e-9);
    EXPECT_NEAR(NativeTypingDots::wave(quarter, 1, false), std::sin(M_PI / 2 - 0.7), 1e-9);
    EXPECT_GT(NativeTypingDots::wave(quarter, 1, false), NativeTypingDots::wave(quarter, 2, false));
    EXPECT_EQ(NativeTypingDots::wave(3 * quarter, 0, false), 0) << "the lower half is cut to rest";
    EXPECT_EQ(NativeTypingDots::wave(quarter, 0, true), 0);
}

class ChatThreadRowTest : public test::ViewHarness {};

TEST_F(ChatThreadRowTest, TypingDotsMoveOnlyWithoutReduceMotionAndNameTheCompanion)
{
    NativeTypingDots named(QStringLiteral("Mochi"));
    EXPECT_EQ(named.accessibleName(), QStringLiteral("Mochi is typing"));
    EXPECT_EQ(NativeTypingDots(QString()).accessibleName(), QStringLiteral(" is typing")) << "an empty name is kept";
    EXPECT_EQ(NativeTypingDots().accessibleName(), QStringLiteral("Typing"));
    show(&named);
    EXPECT_TRUE(named.animating());
    ViewEnvironment::shared().setReduceMotion(true);
    EXPECT_FALSE(named.animating());
    ViewEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(named.animating()) << "turning it off starts the wave";
}

TEST_F(ChatThreadRowTest, RowsKeepTheirSideAnd48PointsFromTheFarEdge)
{
    const QString words =
        QStringLiteral("A long message that wraps over several lines because it does not fit at all.");
    for (const bool mine : {true, false}) {
        auto* avatar = new QWidget;
        avatar->setFixedSize(28, 28);
        auto* text = new NativeText(words);
        text->setWraps(true);
        NativeChatRow row(mine, avatar, text);
        show(&row, QSize(320, 200));
        settle();
        const QRect bubble = row.bubble()->geometry();
        if (mine) {
            EXPECT_EQ(bubble.right(), row.width() - 1) << "the user's bubble hugs the trailing edge";
            EXPECT_GE(bubble.left(), NativeChatRow::farGap);
        } else {
            EXPECT_LE(bubble.right(), row.width() - NativeChatRow::farGap);
            EXPECT_EQ(avatar->geometry().bottom(), bubble.bottom()) << "avatar level with the bubble's bottom";
        }
        EXPECT_GT(text->height(), text->fontMetrics().height() * 2) << "the text wraps";
    }
}

TEST_F(ChatThreadRowTest, DarkSchemeKeepsTheUsersRedAndTurnsTheCompanionsBubbleDark)
{
    ViewEnvironment::shared().setAppearance(AppearanceSetting::dark);
    for (const bool mine : {true, false}) {
        NativeChatBubble bubble(mine, true);
        show(&bubble, QSize(120, 50));
        const QColor middle = pixel(&bubble, QPoint(60, 25));
        EXPECT_TRUE(test::near(middle, mine ? QColor(0xC7, 0x47, 0x38) : QColor(0x2B, 0x25, 0x22)))
            << middle.name().toStdString();
    }
}

} // namespace
} // namespace palvine
