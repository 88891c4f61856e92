#include "PalvineKit/Shared/NativeTilePlayback.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "tests/support/ClipFixture.h"
#include "tests/support/CompanionFixture.h"

#include <QFile>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;

const QString pet = QStringLiteral("pet_1");
const QString clipA = QStringLiteral("/api/native/v1/companions/pet_1/life/skill-media?take=a");
const QString clipB = QStringLiteral("/api/native/v1/companions/pet_1/life/skill-media?take=b");

// Two tiles of a signed-in client whose skill clips are a real H.264 file made by ffmpeg, played by
// the real GStreamer player.
class TilePlaybackTest : public test::CompanionFixture {
protected:
    testing::ClipFixture clips;
    QByteArray clip;

    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        QFile file(clips.h264(QStringLiteral("tile"), QStringLiteral("teal"), 160, 90, 0.3).path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        clip = file.readAll();
        serveClip(0ms);
    }

    void serveClip(std::chrono::milliseconds delay)
    {
        Answer answer = Answer::bytes(200, clip, "video/mp4");
        answer.delay = delay;
        service().route("GET", "/api/native/v1/companions/{id}/life/skill-media", answer);
    }

    qsizetype openLeases() const { return client->savedMedia() ? client->savedMedia()->leaseCount() : 0; }

    bool leasesSettleAt(qsizetype count)
    {
        return test::spinUntil([&] { return openLeases() == count; }, 5000);
    }
};

TEST_F(TilePlaybackTest, OneTilePlaysAtATimeMutedAndLooping)
{
    NativeTilePlayback a;
    NativeTilePlayback b;
    run(a.start(*client, pet, clipA));
    ASSERT_NE(a.player(), nullptr);
    EXPECT_TRUE(a.player()->isMuted());
    EXPECT_TRUE(test::spinUntil([&] { return a.player()->isPlaying(); }, 5000));
    EXPECT_TRUE(a.isLooping());
    EXPECT_TRUE(a.lease().has_value());
    EXPECT_EQ(NativeTilePlayback::active(), &a);
    EXPECT_EQ(openLeases(), 1);
    // The clip is 0.3 seconds long: after a second it still plays, from the start again.
    test::settle(1000);
    EXPECT_TRUE(a.player()->isPlaying());

    run(b.start(*client, pet, clipB));
    EXPECT_EQ(a.player(), nullptr) << "starting B stops A";
    EXPECT_FALSE(a.isLooping());
    EXPECT_FALSE(a.lease().has_value());
    ASSERT_NE(b.player(), nullptr);
    EXPECT_EQ(NativeTilePlayback::active(), &b);
    EXPECT_TRUE(leasesSettleAt(1)) << "A's lease ends, B's stays";

    b.stop();
    EXPECT_EQ(b.player(), nullptr);
    EXPECT_EQ(NativeTilePlayback::active(), nullptr);
    EXPECT_TRUE(leasesSettleAt(0));
}

TEST_F(TilePlaybackTest, AClipThatArrivesLateIsNotPlayedAndItsLeaseEnds)
{
    serveClip(300ms);
    NativeTilePlayback tile;

    // Stopped while the clip is on its way.
    auto stopped = start(tile.start(*client, pet, clipA));
    tile.stop();
    ASSERT_TRUE(test::spinUntil([&] { return stopped->finished; }));
    EXPECT_EQ(tile.player(), nullptr);
    EXPECT_FALSE(tile.lease().has_value());
    EXPECT_TRUE(leasesSettleAt(0));

    // Started twice: the first start is superseded and only the second plays.
    auto first = start(tile.start(*client, pet, clipA));
    auto second = start(tile.start(*client, pet, clipB));
    ASSERT_TRUE(test::spinUntil([&] { return first->finished && second->finished; }));
    ASSERT_NE(tile.player(), nullptr);
    EXPECT_TRUE(leasesSettleAt(1));

    // Gone while the clip is on its way: nothing is left leased.
    tile.stop();
    auto orphan = std::make_unique<NativeTilePlayback>();
    auto pending = start(orphan->start(*client, pet, clipB));
    orphan.reset();
    ASSERT_TRUE(test::spinUntil([&] { return pending->finished; }));
    EXPECT_EQ(NativeTilePlayback::active(), nullptr);
    EXPECT_TRUE(leasesSettleAt(0));
}

TEST_F(TilePlaybackTest, AClipThatCannotBeHadLeavesTheTileEmpty)
{
    service().route("GET", "/api/native/v1/companions/{id}/life/skill-media", Answer::json(500, "{}"));
    NativeTilePlayback tile;
    const auto outcome = run(tile.start(*client, pet, clipA));
    EXPECT_TRUE(outcome.succeeded()) << "a failed clip is silent";
    EXPECT_EQ(tile.player(), nullptr);
    EXPECT_EQ(NativeTilePlayback::active(), &tile);

    // Stopping an idle tile changes only its generation.
    const QUuid before = tile.generation();
    tile.stop();
    EXPECT_NE(tile.generation(), before);
    EXPECT_EQ(NativeTilePlayback::active(), nullptr);
}

} // namespace
} // namespace palvine
