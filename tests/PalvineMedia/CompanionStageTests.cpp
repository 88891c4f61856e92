#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineMedia/Stage/CompanionStage.h"
#include "tests/PalvineMedia/MediaTestSupport.h"
#include "tests/support/ClipFixture.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;
using testing::ClipFixture;
using testing::launch;
using testing::pump;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// The real core on real pipelines; the clock is manual but moved along with real time, so the
// core's polls run while a fade can be stopped at any moment.
class StageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips = new ClipFixture;
        blue = clips->h264(s("blue"), s("blue"), 320, 180, 2.0);
        red = clips->h264(s("red"), s("red"), 320, 180, 2.0);
        alpha = clips->vp9Alpha(s("alpha"), 180, 180, 2.0);
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    StageTest()
    {
        core = std::make_unique<CompanionPlaybackCore>(planner, testing::testStyle(),
                                                       std::make_shared<GstSlotPlayerFactory>(), clock);
        core->setFiles({{s("idle"), QUrl::fromLocalFile(blue.path)},
                        {s("wave"), QUrl::fromLocalFile(red.path)},
                        {s("float"), QUrl::fromLocalFile(alpha.path)}});
        ClientClip idle;
        idle.kind = s("idle");
        idle.status = s("ready");
        idle.durationMs = 2000;
        idle.cutPoints = QList<qint64>{600};
        core->setClips({{s("idle"), idle}});
        core->claim(QUuid::createUuid(), false);
    }

    void playAndWait(const char* kind, int fadeMs, bool immediate = true)
    {
        CompanionPlayback::PlayOptions options;
        options.immediate = immediate;
        options.fadeMs = fadeMs;
        auto outcome = launch(core->play(s(kind), options));
        ASSERT_TRUE(pump([&] { return outcome->finished; }, clock.get(), 8000, 2ms));
        ASSERT_TRUE(outcome->succeeded());
    }

    static void save(const QImage& image, const char* name)
    {
        const QString folder = qEnvironmentVariable("PALVINE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(QDir(folder).filePath(s(name))));
    }

    static inline ClipFixture* clips = nullptr;
    static inline ClipFixture::Clip blue, red, alpha;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<testing::FakePlanner> planner = std::make_shared<testing::FakePlanner>();
    std::unique_ptr<CompanionPlaybackCore> core;
};

TEST_F(StageTest, CrossFadeMiddleFrameMixesBothClips)
{
    CompanionStage stage(core.get());
    playAndWait("idle", 0);
    const QSize size(320, 180);
    const QImage before = stage.render(size);
    EXPECT_GT(before.pixelColor(4, 4).blue(), 200);

    playAndWait("wave", 800);
    const auto fadeStart = core->playerSlots()[size_t(core->current())].layer.animation->start;
    const auto at = [&](std::chrono::milliseconds offset) {
        clock->advance(fadeStart + offset - clock->monotonicNow());
        return stage.render(size);
    };
    const QImage quarter = at(200ms);
    const QImage middle = at(400ms);
    const QImage threeQuarters = at(600ms);
    const QImage after = at(800ms);
    save(quarter, "crossfade-25.png");
    save(threeQuarters, "crossfade-75.png");

    const QColor mixed = middle.pixelColor(4, 4);
    EXPECT_GT(mixed.red(), 70);
    EXPECT_GT(mixed.blue(), 40);
    EXPECT_GT(quarter.pixelColor(4, 4).blue(), threeQuarters.pixelColor(4, 4).blue());
    EXPECT_LT(quarter.pixelColor(4, 4).red(), threeQuarters.pixelColor(4, 4).red());
    EXPECT_GT(after.pixelColor(4, 4).red(), 200);
    EXPECT_LT(after.pixelColor(4, 4).blue(), 40);
}

TEST_F(StageTest, OpaqueFrameHidesTheBackgroundOnlyWhereItLies)
{
    CompanionStage stage(core.get());
    playAndWait("idle", 0);
    // A picture is filled with garbage first: whatever the frame does not cover must come out black.
    for (const QSize size : {QSize(320, 180), QSize(320, 320)}) {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        stage.paintStage(painter, canvas.rect());
        painter.end();
        EXPECT_GT(canvas.pixelColor(size.width() / 2, size.height() / 2).blue(), 200);
        const QColor corner = canvas.pixelColor(2, 2);
        if (size.height() > 180)
            EXPECT_EQ(corner, QColor(Qt::black)) << "the bars above a letterboxed frame";
        else
            EXPECT_LT(corner.red(), 40) << "the frame itself";
    }
}

TEST_F(StageTest, SceneLayersPaintAboveTheSlotsAndAlphaShowsWhatIsUnder)
{
    CompanionStage stage(core.get());
    playAndWait("idle", 0);
    playAndWait("float", 0);
    // The alpha clip's clear background lets the stage's black through; the square stays white.
    const QImage floating = stage.render(QSize(320, 180));
    EXPECT_LT(floating.pixelColor(160, 10).blue(), 20);

    QImage still(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::green);
    core->showSceneStill(0, still, 1.0);
    const QImage covered = stage.render(QSize(320, 180));
    EXPECT_GT(covered.pixelColor(160, 90).green(), 200);
}

TEST_F(StageTest, WaitPlanCutsTheRealLoopAtItsCutPoint)
{
    playAndWait("idle", 0);
    planner->answer = [](const PlaybackCutSource& source) {
        return PlaybackCutPlan{s("wait"), std::nullopt, 600.0 - source.playedMs, std::nullopt};
    };
    SlotPlayer* idle = core->playerSlots()[size_t(core->current())].player.get();
    double cutAt = -1;
    CompanionPlayback::PlayOptions options;
    options.onVisible = [&] { cutAt = idle->currentTime(); };
    auto outcome = launch(core->play(s("wave"), options));
    ASSERT_TRUE(pump([&] { return outcome->finished; }, clock.get(), 8000, 2ms));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(core->currentKind(), s("wave"));
    // The cut waits for the point, plus the new clip's time to its first frame.
    EXPECT_GE(cutAt, 0.6);
    EXPECT_LT(cutAt, 0.9);
}

} // namespace
} // namespace palvine
