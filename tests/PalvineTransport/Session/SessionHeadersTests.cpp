#include "tests/PalvineTransport/Stores/DownloadFixture.h"

#include <gtest/gtest.h>

#include <QSet>

namespace palvine {
namespace {

using localservice::Answer;

using SessionHeadersTest = test::DownloadFixture;

// Qt's HTTP layer fills these in whenever a request lacks them and offers no way to leave them out; they
// are the transport's own, as a platform URL session adds its own, and so is the body's length, which the
// transport always states (its bodies are read once and never re-sent). Anything else on the wire must
// be a header the caller set.
TEST_F(SessionHeadersTest, OnlyTheCallersHeadersAndTheTransportsOwnGoOut)
{
    service().route("GET", QStringLiteral("/media/clip"), Answer::bytes(200, "x", "image/png"));
    QNetworkRequest request = trustedRequest(QStringLiteral("/media/clip"));
    request.setRawHeader("Authorization", "Bearer t-1");
    ASSERT_TRUE(run(session->data(request, "GET", {}, 100)).value);

    const QSet<QByteArray> transport{"host",       "connection",    "accept-encoding", "accept-language",
                                     "user-agent", "content-length"};
    QSet<QByteArray> others;
    const localservice::RecordedRequest recorded = service().requests().constLast();
    for (const auto& [name, value] : recorded.headers) {
        if (!transport.contains(name.toLower()))
            others.insert(name.toLower());
    }
    EXPECT_EQ(others, QSet<QByteArray>{"authorization"});
    EXPECT_EQ(recorded.headerValues("Authorization"), QList<QByteArray>{"Bearer t-1"});
}

} // namespace
} // namespace palvine
