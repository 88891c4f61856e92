#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/BoundedDownload.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "tests/PalvineTransport/Stores/DownloadFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace palvine {
namespace {

using localservice::Answer;
using namespace std::chrono_literals;

class BoundedDownloadTest : public test::DownloadFixture {
protected:
    test::Outcome<BoundedDownload> fetch(qint64 maxBytes, QSet<int> statuses, ResponseTest accept,
                                         CancellationToken token = {})
    {
        return run(downloadBounded(session.get(), trustedRequest(QStringLiteral("/media/clip")), maxBytes,
                                   std::move(statuses), std::move(accept), std::move(token)));
    }
    static std::optional<PalvineError::Kind> kindOf(const test::Outcome<BoundedDownload>& outcome)
    {
        const auto error = outcome.errorAs<PalvineError>();
        return error ? std::optional(error->kind()) : std::nullopt;
    }
};

TEST_F(BoundedDownloadTest, KeepsToItsByteLimit)
{
    const QByteArray ten(10, 'v');
    struct Case {
        const char* what;
        Answer answer;
        qint64 maxBytes;
        std::optional<PalvineError::Kind> failure;
    };
    const Case cases[] = {
        {"exactly the limit", Answer::bytes(200, ten, "video/mp4"), 10, std::nullopt},
        {"one byte more, announced", Answer::bytes(200, ten + 'v', "video/mp4"), 10,
         PalvineError::Kind::oversizedStream},
        {"one byte more, found only in the body",
         Answer::stream({QByteArray(6, 'v'), QByteArray(5, 'v')}, 5ms, "video/mp4"), 10,
         PalvineError::Kind::oversizedStream},
        {"an oversized body with a refused status", Answer::bytes(404, QByteArray(64, 'x'), "text/html"), 10,
         PalvineError::Kind::oversizedStream},
        {"an unaccepted status", Answer::bytes(206, ten, "video/mp4"), 10, PalvineError::Kind::invalidResponse},
        {"an HTML page", Answer::bytes(200, "<html></html>", "text/html"), 100, PalvineError::Kind::invalidResponse},
    };
    for (const Case& c : cases) {
        service().route("GET", QStringLiteral("/media/clip"), c.answer);
        const auto outcome = fetch(c.maxBytes, {200}, acceptsPublicMediaResponse);
        if (c.failure) {
            EXPECT_EQ(kindOf(outcome), c.failure) << c.what << ": " << test::describe(outcome.error);
        } else {
            ASSERT_TRUE(outcome.value) << c.what << ": " << test::describe(outcome.error);
            EXPECT_EQ(outcome.value->data, ten) << c.what;
            EXPECT_EQ(outcome.value->response.status, 200) << c.what;
        }
        EXPECT_EQ(runtimeFiles(), QStringList()) << c.what << ": a temporary file was left";
    }
}

TEST_F(BoundedDownloadTest, AnAnnouncedLengthAboveTheLimitFailsAtOnce)
{
    service().route("GET", QStringLiteral("/media/clip"),
                    Answer::stream({QByteArray(4, 'v')}, 5ms, "video/mp4").withHeader("Content-Length", "4096"));
    EXPECT_EQ(kindOf(fetch(100, {200}, acceptsPublicMediaResponse)), PalvineError::Kind::oversizedStream);
}

TEST_F(BoundedDownloadTest, TheFormsJudgeStatusAndMediaType)
{
    service().route("GET", QStringLiteral("/media/clip"), Answer::bytes(304, QByteArray(), QByteArray()));
    const auto revalidated = fetch(64, {200, 304}, acceptsAccountMediaResponse);
    ASSERT_TRUE(revalidated.value) << test::describe(revalidated.error);
    EXPECT_TRUE(revalidated.value->data.isEmpty());
    EXPECT_EQ(revalidated.value->response.status, 304);
    EXPECT_EQ(kindOf(fetch(64, {200}, acceptsPublicMediaResponse)), PalvineError::Kind::invalidResponse);

    service().route("GET", QStringLiteral("/media/clip"), Answer::bytes(200, "RIFF", "audio/wav; codecs=1"));
    EXPECT_TRUE(fetch(64, {200, 304}, acceptsAccountMediaResponse).value);
    EXPECT_EQ(kindOf(fetch(64, {200}, acceptsPublicMediaResponse)), PalvineError::Kind::invalidResponse);
    const auto prefixed = run(
        downloadBounded(session.get(), trustedRequest(QStringLiteral("/media/clip")), 64, QStringLiteral("audio/")));
    ASSERT_TRUE(prefixed.value);
    EXPECT_EQ(prefixed.value->data, QByteArray("RIFF"));
    const auto wrongPrefix = run(
        downloadBounded(session.get(), trustedRequest(QStringLiteral("/media/clip")), 64, QStringLiteral("image/")));
    EXPECT_EQ(kindOf(wrongPrefix), PalvineError::Kind::invalidResponse);
}

TEST_F(BoundedDownloadTest, CancellationIsSilentAndTransportFailuresPassThrough)
{
    service().route("GET", QStringLiteral("/media/clip"), Answer::bytes(200, "abc", "image/png").after(3s));
    CancellationSource source;
    auto outcome = std::make_shared<test::Outcome<BoundedDownload>>();
    test::drive(downloadBounded(session.get(), trustedRequest(QStringLiteral("/media/clip")), 64, QSet<int>{200},
                                acceptsPublicMediaResponse, source.token()),
                outcome);
    ASSERT_TRUE(service().waitForRequests(1));
    source.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(isCancellation(outcome->error)) << test::describe(outcome->error);
    EXPECT_EQ(runtimeFiles(), QStringList());

    service().route("GET", QStringLiteral("/media/clip"), Answer::closeConnection());
    const auto dropped = fetch(64, {200}, acceptsPublicMediaResponse);
    EXPECT_TRUE(dropped.errorAs<URLError>()) << test::describe(dropped.error);
}

} // namespace
} // namespace palvine
