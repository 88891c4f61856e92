#include "PalvineKit/RoomScreen/NativeRoomReplyFailure.h"
#include "PalvineKit/Rooms/NativeRoomReplyFeedback.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <cmath>

namespace palvine {
namespace {

using Surface = NativeInlineFailure::Surface;

class RoomReplyFailureTest : public test::ViewHarness {
protected:
    NativeRoomReplyFeedback feedback{std::chrono::hours(1)};
    QList<QUuid> retried;

    NativeRoomReplyFailure::Retry retry()
    {
        return [this](QUuid id) -> QCoro::Task<void> {
            retried << id;
            co_return;
        };
    }
    static NativeFailedChatTurn turn(NativeChatFailure failure, const QString& text = QStringLiteral("Hello"))
    {
        return NativeFailedChatTurn(text, std::nullopt, std::move(failure), std::nullopt);
    }
    static QString copy(const char* key) { return NativeCopy::text(QString::fromLatin1(key), QStringLiteral("en")); }
};

TEST_F(RoomReplyFailureTest, MessageAndRetryFollowTheFailure)
{
    struct Case {
        std::optional<NativeChatFailure> failure;
        QString message;
        bool retry;
    };
    const Case cases[] = {
        {std::nullopt, QString(), false},
        {NativeChatFailure::held(QStringLiteral("daily_limit")), copy("shell.parity_chat_daily"), false},
        {NativeChatFailure::held(QStringLiteral("paused")), copy("shell.parity_chat_held"), false},
        {NativeChatFailure::unsent(), copy("r2.roomReplyFailure"), true},
    };
    for (Surface surface : {Surface::inlineSurface, Surface::room}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "surface " << int(surface) << " message " << c.message.toStdString());
            if (c.failure)
                feedback.show(turn(*c.failure));
            else
                feedback.dismiss();
            NativeRoomReplyFailure view(&feedback, false, surface, retry());
            show(&view, QSize(600, 0));
            settle();
            if (!c.failure) {
                EXPECT_EQ(view.notice(), nullptr);
                EXPECT_EQ(view.sizeHint().height(), 0) << "no turn: not even the top inset";
                continue;
            }
            ASSERT_TRUE(view.notice());
            EXPECT_EQ(find<NativeText>(&view, QStringLiteral("native.inlineFailure.message"))->text(), c.message);
            EXPECT_EQ(view.notice()->retryButton() != nullptr, c.retry);
            EXPECT_EQ(view.notice()->y(), 8);
        }
    }
}

TEST_F(RoomReplyFailureTest, RetrySendsTheTurnOnceUnlessBusy)
{
    const NativeFailedChatTurn failed = turn(NativeChatFailure::unsent());
    feedback.show(failed);
    NativeRoomReplyFailure view(&feedback, true, Surface::inlineSurface, retry());
    show(&view, QSize(500, 0));
    click(view.notice()->retryButton());
    EXPECT_TRUE(retried.isEmpty()) << "busy: the retry cannot be pressed";
    view.setBusy(false);
    click(view.notice()->retryButton());
    ASSERT_TRUE(test::spinUntil([&] { return !retried.isEmpty(); }));
    settle();
    EXPECT_EQ(retried, QList<QUuid>({failed.id}));

    feedback.dismiss();
    settle();
    EXPECT_EQ(view.notice(), nullptr);
}

TEST_F(RoomReplyFailureTest, InlineSitsOnTheCardFillAndTheRoomToastStaysNarrow)
{
    feedback.show(turn(NativeChatFailure::held(QStringLiteral("paused"))));
    NativeRoomReplyFailure inlined(&feedback, false, Surface::inlineSurface, retry());
    ViewEnvironment::setForcedColorScheme(&inlined, ColorScheme::dark);
    show(&inlined, QSize(500, 0));
    settle();
    // The dark card under the notice's own faint failure tint.
    const QColor card = NativeCreationStyle::card(ColorScheme::dark);
    const QColor rust = NativeCreationStyle::rust(ColorScheme::dark);
    auto mix = [](int under, int over) { return static_cast<int>(std::lround(under + (over - under) * 0.08)); };
    const QColor expected(mix(card.red(), rust.red()), mix(card.green(), rust.green()), mix(card.blue(), rust.blue()));
    const QColor fill = pixel(&inlined, QPoint(inlined.width() - 8, inlined.height() / 2 + 4));
    EXPECT_TRUE(test::near(fill, expected, 4))
        << fill.name().toStdString() << " wanted " << expected.name().toStdString();
    ViewEnvironment::setForcedColorScheme(&inlined, std::nullopt);
    save(&inlined, QStringLiteral("room-reply-failure-inline"));

    feedback.show(turn(NativeChatFailure::unsent()));
    NativeRoomReplyFailure toast(&feedback, false, Surface::room, retry());
    show(&toast, QSize(1000, 200));
    settle();
    EXPECT_LE(toast.notice()->width(), 480 + 2 * NativeInlineFailure::roomShadowMargin);
    save(&toast, QStringLiteral("room-reply-failure-toast"));
}

} // namespace
} // namespace palvine
