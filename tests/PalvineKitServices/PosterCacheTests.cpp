#include "PalvineKit/Shared/NativePosterCache.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/TestImages.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

QImage picture(QColor colour, QSize size = QSize(64, 36))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage& image)
{
    return test::pngBytes(image);
}

class PosterCacheTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<MediaCache> disk =
        std::make_shared<MediaCache>(QStringLiteral("posters"), 64 * 1024 * 1024, dir.path());
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    NativePosterCache posters{200};
    int makes = 0;

    // Makes a red picture after `wait` on the test's clock.
    NativePosterCache::Make maker(std::chrono::seconds wait = 0s)
    {
        return [this, wait]() -> QCoro::Task<QImage> {
            ++makes;
            co_await clock->sleep(wait);
            co_return picture(Qt::red);
        };
    }
    static QUrl clip(int n) { return QUrl(QStringLiteral("https://svc/clips/%1.mp4#mid").arg(n)); }
};

TEST_F(PosterCacheTest, ConcurrentRequestsShareOneJobAndMemoryAnswersLater)
{
    auto first = std::make_shared<test::Outcome<QImage>>();
    auto second = std::make_shared<test::Outcome<QImage>>();
    test::drive(posters.poster(clip(1), disk, QSize(64, 36), maker(1s)), first);
    test::drive(posters.poster(clip(1), disk, QSize(64, 36), maker(1s)), second);
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return first->finished && second->finished; }));
    ASSERT_TRUE(first->value && second->value);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(*first->value, *second->value);
    EXPECT_TRUE(disk->cachedFile(clip(1)).has_value()) << "the made poster is kept on disk as JPEG";

    const auto again = test::run(posters.poster(clip(1), disk, QSize(64, 36), maker()));
    ASSERT_TRUE(again.value);
    EXPECT_EQ(makes, 1);

    // A larger tile never gets the small tile's poster.
    NativePosterCache fresh(200);
    const auto larger = test::run(fresh.poster(clip(1), disk, QSize(32, 18), maker()));
    ASSERT_TRUE(larger.value);
    EXPECT_EQ(makes, 1) << "read from the disk cache";
    EXPECT_EQ(larger.value->size(), QSize(32, 18)) << "decoded only as large as wanted";
    EXPECT_NE(NativePosterCache::key(disk->currentGeneration(), clip(1), QSize(64, 36)),
              NativePosterCache::key(disk->currentGeneration(), clip(1), QSize(32, 18)));
}

TEST_F(PosterCacheTest, AtMostThreeJobsWorkAtOnce)
{
    std::vector<std::shared_ptr<test::Outcome<QImage>>> outcomes;
    for (int n = 0; n < 4; ++n) {
        outcomes.push_back(std::make_shared<test::Outcome<QImage>>());
        test::drive(posters.poster(clip(n), disk, QSize(64, 36), maker(1s)), outcomes.back());
    }
    test::settle(50);
    EXPECT_EQ(makes, 3);
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return makes == 4; }));
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil(
        [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o->finished; }); }));
    EXPECT_EQ(posters.jobs().available(), 3);
}

TEST_F(PosterCacheTest, UnreadableOrOversizedFilesAreMadeAgainNotDecoded)
{
    struct Case {
        const char* name;
        QByteArray file;
    };
    const std::vector<Case> cases = {
        {"not an image", QByteArray("not an image")},
        {"header over the pixel budget", png(QImage(5000, 5000, QImage::Format_Mono))},
    };
    int n = 10;
    for (const auto& c : cases) {
        disk->store(c.file, clip(n));
        makes = 0;
        const auto outcome = test::run(posters.poster(clip(n), disk, QSize(64, 36), maker()));
        ASSERT_TRUE(outcome.value) << c.name;
        EXPECT_EQ(makes, 1) << c.name;
        EXPECT_EQ(outcome.value->size(), QSize(64, 36)) << c.name;
        ++n;
    }
}

TEST_F(PosterCacheTest, AClearedDiskCacheDropsTheResult)
{
    auto outcome = std::make_shared<test::Outcome<QImage>>();
    test::drive(posters.poster(clip(1), disk, QSize(64, 36), maker(1s)), outcome);
    disk->clear();
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
    EXPECT_FALSE(outcome->value);
    EXPECT_EQ(posters.memoryCount(), 0);

    // A waiter cancelled during the wait fails, but the job's poster is kept on disk.
    CancellationSource cancel;
    auto cancelled = std::make_shared<test::Outcome<QImage>>();
    test::drive(posters.poster(clip(2), disk, QSize(64, 36), maker(1s), cancel.token()), cancelled);
    cancel.cancel();
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return cancelled->finished; }));
    EXPECT_FALSE(cancelled->value);
    EXPECT_TRUE(disk->cachedFile(clip(2)).has_value());
}

} // namespace
} // namespace palvine
