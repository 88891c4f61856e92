#include "PalvineTransport/Media/MediaPrefetchPrefix.h"
#include "PalvineTransport/Transport/URLError.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace MediaPrefetchPrefix;

std::optional<QString> range(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(MediaPrefetchPrefix, StorageOfAnswers)
{
    struct Case {
        qint64 received;
        int status;
        qint64 expected;
        std::optional<QString> range;
        Storage storage;
    };
    const QList<Case> cases{
        {2097152, 206, -1, range("bytes 0-2097151/5000000"), Storage::prefix},
        {1000, 206, -1, range("bytes 0-999/1000"), Storage::complete},
        {1000, 206, -1, range("bytes 1-1000/5000"), Storage::refused},
        {999, 206, -1, range("bytes 0-999/5000"), Storage::refused},
        {1000, 206, -1, std::nullopt, Storage::refused},
        {1000, 200, 1000, std::nullopt, Storage::complete},
        {1000, 200, -1, std::nullopt, Storage::refused},
        {2097152, 200, 5000000, std::nullopt, Storage::refused},
        {0, 200, 0, std::nullopt, Storage::refused},
        {1000, 304, 1000, std::nullopt, Storage::refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storage(c.received, c.status, c.expected, c.range), c.storage)
            << c.received << " " << c.status << " " << c.range.value_or(QString()).toStdString();
}

TEST(MediaPrefetchPrefix, ContentRangeParsing)
{
    EXPECT_EQ(contentRange(range("bytes 0-9/10")), (ContentRange{0, 9, 10}));
    EXPECT_EQ(contentRange(range("bytes 0-9//10")), (ContentRange{0, 9, 10}));
    EXPECT_EQ(contentRange(range("bytes 0--9/10")), (ContentRange{0, 9, 10}));
    EXPECT_EQ(contentRange(range("bytes 0-0/1")), (ContentRange{0, 0, 1}));
    for (const char* bad :
         {"bytes */10", "Bytes 0-9/10", "bytes 0-9/ 10", "bytes 5-4/10", "bytes 0-10/10", "bytes 0-9/0", "bytes 0-9"})
        EXPECT_FALSE(contentRange(range(bad))) << bad;
    EXPECT_FALSE(contentRange(std::nullopt));
}

TEST(MediaPrefetchPrefix, JoinAndCompletionOnlyContinueTheSameFile)
{
    const QByteArray prefix(1000, 'a');
    EXPECT_EQ(joined(prefix, QByteArray(4000, 'b'), range("bytes 1000-4999/5000")).size(), 5000);
    EXPECT_THROW(joined(prefix, QByteArray(3999, 'b'), range("bytes 1000-4999/5000")), URLError);
    EXPECT_THROW(joined(prefix, QByteArray(3000, 'b'), range("bytes 1000-3999/5000")), URLError);
    EXPECT_THROW(joined(QByteArray(), QByteArray(10, 'b'), range("bytes 0-9/10")), URLError);

    const auto headers = completionHeaders(1000, QByteArray("\"v1\""));
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0].second, QByteArray("bytes=1000-"));
    EXPECT_EQ(headers[1], qMakePair(QByteArray("If-Range"), QByteArray("\"v1\"")));
    EXPECT_TRUE(completionHeaders(1000, std::nullopt).isEmpty());
    EXPECT_TRUE(completionHeaders(1000, QByteArray("W/\"v1\"")).isEmpty());
    EXPECT_EQ(prefetchHeaders().first().second, QByteArray("bytes=0-2097151"));

    // The file changed since the prefix: the answer is the whole new file and replaces it.
    EXPECT_EQ(completed(prefix, 200, QByteArray(6000, 'c'), 6000, std::nullopt), QByteArray(6000, 'c'));
    EXPECT_EQ(completed(prefix, 206, QByteArray(4000, 'b'), 4000, range("bytes 1000-4999/5000")).left(1000), prefix);
    EXPECT_THROW(completed(prefix, 416, QByteArray(), 0, std::nullopt), URLError);
}

} // namespace
} // namespace palvine
