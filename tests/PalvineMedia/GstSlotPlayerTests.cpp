#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "tests/PalvineMedia/MediaTestSupport.h"
#include "tests/support/ClipFixture.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using testing::ClipFixture;
using testing::pump;

class GstSlotPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips = new ClipFixture;
        blue = clips->h264(QString::fromLatin1("blue"), QString::fromLatin1("blue"));
        longer = clips->h264(QString::fromLatin1("long"), QString::fromLatin1("blue"), 320, 180, 3.0);
        alpha = clips->vp9Alpha(QString::fromLatin1("alpha"));
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    static bool started(const GstSlotPlayer& player)
    {
        return pump([&] { return player.isReadyForDisplay() && player.isPlaying(); });
    }

    static inline ClipFixture* clips = nullptr;
    static inline ClipFixture::Clip blue, longer, alpha;
};

TEST_F(GstSlotPlayerTest, FirstFrameShowsTheClip)
{
    GstSlotPlayer player;
    player.replaceItem(blue.path);
    player.play();
    ASSERT_TRUE(started(player));
    const QImage frame = player.currentFrame();
    EXPECT_EQ(frame.size(), QSize(blue.width, blue.height));
    EXPECT_EQ(frame.format(), QImage::Format_RGB32) << "an opaque clip paints as an opaque picture";
    const QColor corner = frame.pixelColor(2, 2);
    EXPECT_GT(corner.blue(), 200);
    EXPECT_LT(corner.red(), 40);
    EXPECT_NEAR(player.duration(), 1.0, 0.05);
}

TEST_F(GstSlotPlayerTest, LoopRestartedAtItsEndHasNoGap)
{
    GstSlotPlayer player;
    player.setRecordsFrameTimes(true);
    int ends = 0;
    QObject::connect(&player, &SlotPlayer::reachedEnd, &player, [&] {
        ++ends;
        player.seekToStart();
    });
    player.replaceItem(blue.path);
    player.play();
    ASSERT_TRUE(pump([&] { return ends >= 2 && player.frameTimes().size() > 2 * blue.frames + 5; }, nullptr, 8000));

    QList<qint64> times = player.frameTimes();
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const qint64 frame = 1000000000LL / blue.fps;
    for (int i = 1; i < times.size(); ++i)
        EXPECT_NEAR(double(times[i] - times[i - 1]), double(frame), frame * 0.1)
            << "between frames " << i - 1 << " and " << i;
}

TEST_F(GstSlotPlayerTest, AlphaIsKeptAndPremultiplied)
{
    GstSlotPlayer player;
    player.replaceItem(alpha.path);
    player.play();
    ASSERT_TRUE(started(player));
    const QImage frame = player.currentFrame();
    ASSERT_EQ(frame.size(), QSize(alpha.width, alpha.height));
    EXPECT_EQ(qAlpha(frame.pixel(alpha.width - 2, 2)), 0);
    // The square's left edge is within the first frames' reach.
    const int row = alpha.height / 2;
    bool opaque = false;
    for (int x = 0; x < alpha.width && !opaque; ++x)
        opaque = qAlpha(frame.pixel(x, row)) == 255;
    EXPECT_TRUE(opaque);
}

TEST_F(GstSlotPlayerTest, RateChangeSpeedsPlaybackWithoutStalling)
{
    GstSlotPlayer player;
    player.replaceItem(longer.path);
    player.play();
    ASSERT_TRUE(started(player));
    QThread::msleep(100);
    QCoreApplication::processEvents();
    const double before = player.currentTime();
    player.setRate(2.0);
    int frames = 0;
    QObject::connect(&player, &SlotPlayer::frameChanged, &player, [&] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    pump([&] { return timer.elapsed() >= 500; });
    const double advanced = player.currentTime() - before;
    EXPECT_NEAR(advanced, 1.0, 0.25);
    EXPECT_DOUBLE_EQ(player.rate(), 2.0);
    EXPECT_GT(frames, 20);
}

TEST_F(GstSlotPlayerTest, ClipWithItsOwnSoundPlaysMutedOrNot)
{
    // This machine has no sound device: the sound goes nowhere, the video still plays.
    const auto sounding =
        clips->h264(QString::fromLatin1("sounding"), QString::fromLatin1("green"), 64, 64, 0.5, 30, true);
    GstSlotPlayer player;
    player.setMuted(true);
    player.replaceItem(sounding.path);
    player.play();
    ASSERT_TRUE(started(player));
    player.setMuted(false);
    EXPECT_FALSE(player.isMuted());
    EXPECT_EQ(player.itemStatus(), SlotPlayer::ItemStatus::ready);
}

TEST_F(GstSlotPlayerTest, BrokenFileFailsTheItem)
{
    const QString path = clips->folder() + QString::fromLatin1("/broken.mp4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie at all");
    file.close();
    GstSlotPlayer player;
    player.replaceItem(path);
    player.play();
    ASSERT_TRUE(pump([&] { return player.itemStatus() == SlotPlayer::ItemStatus::failed; }));
    EXPECT_FALSE(player.isReadyForDisplay());
}

} // namespace
} // namespace palvine
