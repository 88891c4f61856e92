#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/MediaSession.h"
#include "Platform/Async/CancellationError.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace palvine::test {
namespace {

QByteArray movie(const QByteArray& brand, int size = 64)
{
    QByteArray bytes = QByteArray::fromHex("00000020") + "ftyp" + brand;
    bytes.append(size - bytes.size(), '\x01');
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename Call> std::optional<PalvineError::Kind> palvineFailure(Call call)
{
    try {
        call();
    } catch (const PalvineError& error) {
        return error.kind();
    }
    return std::nullopt;
}

class MediaCacheTest : public TemporaryHome {
protected:
    MediaCache make(qint64 limit = 1000) { return MediaCache(QStringLiteral("test-cache"), limit, path()); }
    static QUrl address(const QString& name) { return QUrl(QStringLiteral("https://cdn.example.com/") + name); }
    // Stores the bytes and backdates the file's access, so the order of access is explicit.
    static void age(MediaCache& cache, const QUrl& url, int secondsAgo)
    {
        QFile file(*cache.cachedFile(url));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
};

TEST_F(MediaCacheTest, LimitBelowOneFailsCreation)
{
    for (const qint64 limit : {qint64(0), qint64(-1)}) {
        EXPECT_EQ(palvineFailure([&] { MediaCache(QStringLiteral("x"), limit, path()); }),
                  PalvineError::Kind::invalidResponse);
    }
}

TEST_F(MediaCacheTest, CreationCountsRegularFilesOfTheFolderOnly)
{
    const QString folder = make().directory();
    for (const int size : {10, 20, 30}) {
        QFile file(folder + QStringLiteral("/f%1").arg(size));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'a'));
    }
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    QFile nested(folder + QStringLiteral("/sub/inner"));
    ASSERT_TRUE(nested.open(QIODevice::WriteOnly));
    nested.write(QByteArray(99, 'b'));
    nested.close();

    const MediaCache reopened = make();
    EXPECT_EQ(reopened.totalBytes(), 60);
    EXPECT_EQ(reopened.entryCount(), 3);
    EXPECT_TRUE(folder.startsWith(path() + QStringLiteral("/Palvine/")));
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "the cache folder is the user's only";
}

TEST_F(MediaCacheTest, StoreRefusesMoreThanSixtyFourMebibytesWhateverTheLimit)
{
    MediaCache cache = make(200 * 1024 * 1024);
    const QByteArray exact(MediaCache::maximumStoreBytes, 'x');
    EXPECT_NO_THROW(cache.store(exact, address(QStringLiteral("exact"))));
    EXPECT_EQ(palvineFailure([&] { cache.store(exact + 'y', address(QStringLiteral("over"))); }),
              PalvineError::Kind::oversizedStream);
    EXPECT_EQ(palvineFailure([&] { make(10).store(QByteArray(11, 'z'), address(QStringLiteral("small"))); }),
              PalvineError::Kind::oversizedStream);
}

TEST_F(MediaCacheTest, MoviesAreNamedByTheirBrand)
{
    MediaCache cache = make();
    const QString stored = cache.store(movie("isom"), address(QStringLiteral("a")));
    EXPECT_TRUE(stored.endsWith(QStringLiteral(".mp4")));
    EXPECT_EQ(QFileInfo(stored).permissions() & 0x0077, 0) << "cache files are the user's only";
    EXPECT_FALSE(cache.store(movie("qt  "), address(QStringLiteral("b"))).endsWith(QStringLiteral(".mp4")));
    EXPECT_FALSE(cache.store(movie("isom").left(11), address(QStringLiteral("c"))).endsWith(QStringLiteral(".mp4")));

    // Both files exist: the movie wins.
    const QUrl both = address(QStringLiteral("d"));
    cache.store(QByteArray("plain"), both);
    cache.store(movie("mp42"), both);
    EXPECT_EQ(cache.cachedFile(both), cache.movieFile(both));
}

TEST_F(MediaCacheTest, ExtensionlessMovieIsAMissAndStaysOnDisk)
{
    MediaCache cache = make();
    const QUrl url = address(QStringLiteral("m"));
    QFile file(cache.plainFile(url));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movie("avc1"));
    file.close();
    EXPECT_EQ(cache.cachedFile(url), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(cache.plainFile(url)));
}

TEST_F(MediaCacheTest, TruncatedOrVanishedFileIsAMiss)
{
    MediaCache cache = make();
    const QUrl url = address(QStringLiteral("t"));
    const QString stored = cache.store(QByteArray(40, 'a'), url);
    QFile file(stored);
    ASSERT_TRUE(file.resize(12));
    EXPECT_EQ(cache.cachedFile(url), std::nullopt);
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_FALSE(QFileInfo::exists(stored));

    cache.store(QByteArray(5, 'b'), url);
    QFile::remove(stored);
    EXPECT_EQ(cache.cachedFile(url), std::nullopt);
    EXPECT_EQ(cache.entryCount(), 0);
}

// open() is the same look-up as cachedFile(), answering the file already open: hits read the stored
// bytes, and a truncated file or a planted link is a miss either way.
TEST_F(MediaCacheTest, OpenIsTheSameHitWithTheFileOpen)
{
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "open" : "cachedFile");
        MediaCache cache = make();
        const auto hit = [&](const QUrl& url) -> std::optional<QByteArray> {
            if (!opening) {
                const std::optional<QString> file = cache.cachedFile(url);
                return file ? std::optional(readAll(*file)) : std::nullopt;
            }
            const std::optional<MediaCacheHit> opened = cache.open(url);
            return opened ? std::optional(opened->file->readAll()) : std::nullopt;
        };
        const QUrl plain = address(QStringLiteral("p"));
        cache.store(QByteArray(30, 'p'), plain);
        EXPECT_EQ(hit(plain), QByteArray(30, 'p'));
        EXPECT_EQ(hit(plain), QByteArray(30, 'p')); // the fast path, once the file is known
        const QUrl clip = address(QStringLiteral("c"));
        cache.store(movie("isom"), clip);
        EXPECT_EQ(hit(clip), movie("isom"));

        QFile(cache.plainFile(plain)).resize(3);
        EXPECT_EQ(hit(plain), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(cache.plainFile(plain)));

        const QUrl planted = address(QStringLiteral("l"));
        cache.store(QByteArray(4, 'l'), planted);
        QFile::remove(cache.plainFile(planted));
        ASSERT_TRUE(QFile::link(cache.movieFile(clip), cache.plainFile(planted)));
        EXPECT_EQ(hit(planted), std::nullopt);
    }
    MediaCache cache = make();
    const QUrl url = address(QStringLiteral("o"));
    const QString stored = cache.store(QByteArray(8, 'o'), url);
    EXPECT_EQ(cache.open(url)->path, stored);
}

TEST_F(MediaCacheTest, EvictionSkipsLeasedFilesAndTheOldestGoesFirst)
{
    struct Case {
        const char* name;
        bool leaseOld;
        bool leaseNew;
        std::optional<qint64> total; // absent: the store fails
        bool oldStays;
        bool newStays;
    };
    const Case cases[] = {
        {"nothing leased", false, false, 80, false, true},
        {"oldest leased", true, false, 70, true, false},
        {"both leased", true, true, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaCache cache(QString::fromLatin1(c.name), 100, path());
        const QUrl oldURL = address(QStringLiteral("old")), newURL = address(QStringLiteral("new"));
        const QString oldFile = cache.store(QByteArray(40, 'o'), oldURL);
        const QString newFile = cache.store(QByteArray(50, 'n'), newURL);
        age(cache, oldURL, 100);
        age(cache, newURL, 10);
        MediaCache aged(QString::fromLatin1(c.name), 100, path()); // reads the access times back
        if (c.leaseOld) {
            ASSERT_TRUE(aged.lease(oldURL));
        }
        if (c.leaseNew) {
            ASSERT_TRUE(aged.lease(newURL));
        }
        const QUrl third = address(QStringLiteral("third"));
        if (c.total) {
            aged.store(QByteArray(30, 't'), third);
            EXPECT_EQ(aged.totalBytes(), *c.total);
        } else {
            EXPECT_EQ(palvineFailure([&] { aged.store(QByteArray(30, 't'), third); }),
                      PalvineError::Kind::oversizedStream);
            EXPECT_FALSE(QFileInfo::exists(aged.plainFile(third)));
        }
        EXPECT_EQ(QFileInfo::exists(oldFile), c.oldStays);
        EXPECT_EQ(QFileInfo::exists(newFile), c.newStays);
    }
}

TEST_F(MediaCacheTest, LeasedFileIsNeverReplaced)
{
    MediaCache cache = make();
    const QUrl url = address(QStringLiteral("l"));
    const QString stored = cache.store(QByteArray("first"), url);
    const auto lease = cache.lease(url);
    ASSERT_TRUE(lease);
    EXPECT_EQ(palvineFailure([&] { cache.store(QByteArray("second"), url); }), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(cache.store(QByteArray("first"), url), stored);
    EXPECT_EQ(readAll(stored), "first");
    cache.endLease(lease->id);
    cache.store(QByteArray("second"), url);
    EXPECT_EQ(readAll(stored), "second");
}

TEST_F(MediaCacheTest, ClearStartsANewGeneration)
{
    MediaCache cache = make();
    const QUrl url = address(QStringLiteral("g"));
    cache.store(QByteArray("one"), url);
    const QUuid before = cache.currentGeneration();
    const auto lease = cache.lease(url);
    cache.clear();
    cache.endLease(lease->id);
    EXPECT_TRUE(QDir(cache.directory()).isEmpty());
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_THROW(cache.store(QByteArray("late"), url, before), CancellationError);
    EXPECT_NO_THROW(cache.store(QByteArray("late"), url));
    EXPECT_NO_THROW(cache.store(QByteArray("now"), url, cache.currentGeneration()));
}

TEST(SameOriginRedirect, FollowsOnlyWithinTheFirstRequestsOrigin)
{
    const QUrl first(QStringLiteral("https://media.example.com/a/clip"));
    const struct {
        const char* to;
        bool follows;
    } cases[] = {
        {"https://media.example.com/b/other", true},      {"http://media.example.com/a/clip", false},
        {"https://evil.example.com/a/clip", false},       {"https://media.example.com:443/a/clip", false},
        {"https://media.example.com:8443/a/clip", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameOriginRedirectDelegate::follows(first, QUrl(QString::fromLatin1(c.to))), c.follows) << c.to;
    EXPECT_FALSE(SameOriginRedirectDelegate::follows(std::nullopt, first));
}

} // namespace
} // namespace palvine::test
