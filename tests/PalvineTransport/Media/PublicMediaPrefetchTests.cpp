#include "PalvineTransport/Media/MediaPrefetchPrefix.h"
#include "PalvineTransport/Media/NativePublicMedia.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tools/localservice/core/Routes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace palvine::test {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A clip longer than a prefix, every byte telling its position apart from its neighbours'.
QByteArray longClip(qint64 size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) % 251);
    return bytes;
}

class PublicMediaPrefetchTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(base.isValid());
        address = url(QStringLiteral("/cdn/long/idle.mp4"));
        store = std::make_unique<NativePublicMedia>(
            std::make_shared<MediaSession>(MediaSession::Redirects::sameOrigin, QList{certificate().certificate}),
            base.path());
        // The host's clip; a test may change it between the prefetch and the completion.
        service().route("GET", QStringLiteral("/cdn/long/{name}"), [this](const RecordedRequest& request) {
            return localservice::rangedMedia(request, *clip, "video/mp4");
        });
        service().clearRequests();
    }

    bool hasPrefix() const { return QFileInfo::exists(store->cache()->prefixFile(address)); }

    QTemporaryDir base;
    std::unique_ptr<NativePublicMedia> store;
    std::shared_ptr<QByteArray> clip = std::make_shared<QByteArray>(longClip(5'000'000, 1));
    QUrl address;
};

TEST_F(PublicMediaPrefetchTest, PrefixIsCompletedWithTheRestOfTheSameFile)
{
    ASSERT_TRUE(run(store->prefetch(address)).succeeded());
    ASSERT_EQ(service().requests().size(), 1);
    EXPECT_EQ(service().requests()[0].header("Range"), QByteArray("bytes=0-2097151"));
    EXPECT_EQ(fileBytes(store->cache()->prefixFile(address)), clip->left(MediaPrefetchPrefix::limit));
    EXPECT_FALSE(store->cache()->cachedFile(address)) << "a prefix is never served as the file";

    // Held already: no second prefetch request.
    ASSERT_TRUE(run(store->prefetch(address)).succeeded());
    EXPECT_EQ(service().requests().size(), 1);

    const auto file = run(store->acquire(address));
    ASSERT_TRUE(file.value) << describe(file.error);
    ASSERT_EQ(service().requests().size(), 2);
    const RecordedRequest completion = service().requests()[1];
    EXPECT_EQ(completion.header("Range"), QByteArray("bytes=2097152-"));
    EXPECT_TRUE(completion.header("If-Range").has_value());
    EXPECT_EQ(fileBytes(*file.value), *clip);
    EXPECT_FALSE(hasPrefix());
    store->release(address);
}

TEST_F(PublicMediaPrefetchTest, ChangedOrUnprovableFilesAreFetchedWhole)
{
    // What happens between the prefetch and the completion, and how many requests the completion takes.
    const struct {
        const char* name;
        std::function<void()> between;
        int completionRequests;
    } cases[] = {
        // The host's clip changed: "If-Range" no longer matches and the whole new file answers.
        {"changed", [this] { *clip = longClip(4'000'000, 9); }, 1},
        // A remainder that does not continue the prefix is thrown away with it; a plain request follows.
        {"wrong range",
         [this] {
             service().routeSequence("GET", QStringLiteral("/cdn/long/{name}"),
                                     {Answer::bytes(206, clip->mid(2'097'152, 1000), "video/mp4")
                                          .withHeader("Content-Range", "bytes 2097152-3097151/5000000"),
                                      Answer::bytes(200, *clip, "video/mp4")});
         },
         2},
        // Without a strong entity tag held nothing vouches for the prefix: the whole file is asked for.
        {"no tag",
         [this] {
             QFile::remove(store->cache()->prefixTagFile(address));
             service().route("GET", QStringLiteral("/cdn/long/{name}"), Answer::bytes(200, *clip, "video/mp4"));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->cache()->clear();
        *clip = longClip(5'000'000, 1);
        service().route("GET", QStringLiteral("/cdn/long/{name}"), [this](const RecordedRequest& request) {
            return localservice::rangedMedia(request, *clip, "video/mp4");
        });
        ASSERT_TRUE(run(store->prefetch(address)).succeeded());
        ASSERT_TRUE(hasPrefix());
        c.between();
        service().clearRequests();

        const auto file = run(store->acquire(address));
        ASSERT_TRUE(file.value) << describe(file.error);
        EXPECT_EQ(service().requests().size(), c.completionRequests);
        EXPECT_EQ(fileBytes(*file.value), *clip);
        EXPECT_FALSE(hasPrefix());
        store->release(address);
    }
}

TEST_F(PublicMediaPrefetchTest, AnswersThePrefixRulesStoreWholeOrNotAtAll)
{
    // A clip shorter than a prefix comes back whole and is stored as the file itself.
    const QUrl shortClip = url(QStringLiteral("/cdn/short.mp4"));
    ASSERT_TRUE(run(store->prefetch(shortClip)).succeeded());
    EXPECT_EQ(service().requests().size(), 1);
    EXPECT_TRUE(store->cache()->cachedFile(shortClip));
    ASSERT_TRUE(run(store->acquire(shortClip)).value);
    EXPECT_EQ(service().requests().size(), 1) << "the prefetched clip is a cache hit";
    store->release(shortClip);

    // A host that ignores "Range" and sends a whole file past the limit: nothing is read into the cache.
    service().route("GET", QStringLiteral("/cdn/long/{name}"), Answer::bytes(200, *clip, "video/mp4"));
    ASSERT_TRUE(run(store->prefetch(address)).succeeded());
    EXPECT_FALSE(hasPrefix());
    EXPECT_FALSE(store->cache()->cachedFile(address));

    // A partial answer whose range does not start the file is refused.
    service().route(
        "GET", QStringLiteral("/cdn/long/{name}"),
        Answer::bytes(206, clip->mid(10, 1000), "video/mp4").withHeader("Content-Range", "bytes 10-1009/5000000"));
    ASSERT_TRUE(run(store->prefetch(address)).succeeded());
    EXPECT_FALSE(hasPrefix());

    EXPECT_FALSE(run(store->prefetch(QUrl(QStringLiteral("http://cdn.example.com/a.mp4")))).succeeded());
}

} // namespace
} // namespace palvine::test
