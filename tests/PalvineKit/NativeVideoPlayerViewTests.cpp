#include "PalvineKit/Shared/NativeVideoPlayerView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/ViewHarness.h"

#include <QTest>

namespace palvine {
namespace {

TEST(NativeVideoPlayerView, ClockTextReadsMinutesAndSeconds)
{
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{9.9, "0:09"}, Case{65, "1:05"}, Case{3600, "60:00"},
                          Case{qQNaN(), "--:--"}, Case{-1, "--:--"}, Case{INFINITY, "--:--"}})
        EXPECT_EQ(NativeVideoPlayerView::clockText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

class VideoPlayerViewTest : public test::ViewHarness {};

// The controls drive the player: the fake stands in for GStreamer so times are exact.
TEST_F(VideoPlayerViewTest, ControlsPlayPauseAndSeek)
{
    auto clock = std::make_shared<ManualClock>();
    FakeSlotPlayer player(clock);
    NativeVideoPlayerView view;
    show(&view, QSize(360, 240));
    auto* button = find<NativeButton>(&view, QStringLiteral("video.playPause"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled()) << "no player, no controls";

    view.setPlayer(&player);
    player.setDurationForNewItems(20);
    player.replaceItem(QStringLiteral("/tmp/clip.mp4"));
    settle();
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Play"));

    click(button);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Pause"));
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(player.isPlaying());

    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(player.currentTime(), 10);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(player.currentTime(), 0) << "kept within the clip";

    // A press three quarters along the scrubber's track seeks there.
    auto* scrubber = find<QWidget>(&view, QStringLiteral("video.scrubber"));
    ASSERT_TRUE(scrubber);
    const double inset = NativeVideoPlayerStyle().knobSize / 2;
    const int x = qRound(inset + 0.75 * (scrubber->width() - 2 * inset));
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(x, scrubber->height() / 2));
    EXPECT_NEAR(player.currentTime(), 15, 0.2);
    settle();
    EXPECT_EQ(find<NativeText>(&view, QStringLiteral("video.time"))->text(),
              NativeVideoPlayerView::clockText(player.currentTime()) + QStringLiteral(" / 0:20"));
    save(&view, QStringLiteral("video-player"));
}

} // namespace
} // namespace palvine
