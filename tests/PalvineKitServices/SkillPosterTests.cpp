#include "PalvineKit/Shared/NativePosterCache.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationToken.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/TestImages.h"
#include "tools/localservice/core/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

const QString pet = QStringLiteral("pet_1");
const QString mediaPath = QStringLiteral("/api/native/v1/companions/pet_1/life/skill-media");

QByteArray png(QColor colour)
{
    return test::pngBytes(QSize(80, 40), colour);
}

QByteArray clipBytes()
{
    QFile file(QDir(localservice::Fixtures::defaultFolder()).filePath(QStringLiteral("media/clip.mp4")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A signed-in client of the local service whose skill media answer by their "take": a picture, the
// fixture clip, or a server error; the real frame grabber takes middle frames.
class SkillPosterTest : public test::LocalServiceFixture {
protected:
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
    QHash<QString, Answer> takes;
    int frames = 0;

    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-poster-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(test::run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        const APIConfiguration configuration(url(QStringLiteral("/")), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {certificate().certificate};
        auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(configuration, auth, options);
        service().route(
            "GET", "/api/auth/get-session",
            Answer::json(
                200,
                R"({"session": {"id": "ses_1"}, "user": {"id": "user-1", "email": "mina@example.com", "name": "Mina"}})"));
        ASSERT_FALSE(test::run(auth->restore()).error);
        ASSERT_TRUE(auth->user());
        service().route("GET", mediaPath, [this](const RecordedRequest& request) {
            return takes.value(request.queryValue(QStringLiteral("take")).value_or(QString()),
                               Answer::json(500, R"({"error": "broken"})"));
        });
        takes.insert(QStringLiteral("picture"), Answer::bytes(200, png(Qt::blue), "image/png"));
        takes.insert(QStringLiteral("clip"), Answer::bytes(200, clipBytes(), "video/mp4"));
        service().clearRequests();
    }

    void TearDown() override
    {
        client.reset();
        if (store)
            test::run(store->save(std::nullopt));
        LocalServiceFixture::TearDown();
    }

    static QString media(const QString& take) { return mediaPath + QStringLiteral("?take=") + take; }
    static JSONValue skill(const QString& poster, const QString& preview, const QString& reference = {})
    {
        return JSONValue(JSONValue::Object{{QStringLiteral("poster"), JSONValue(poster)},
                                           {QStringLiteral("preview"), JSONValue(preview)},
                                           {QStringLiteral("reference_url"), JSONValue(reference)}});
    }
    NativeSkillThumbnail::Frame frame()
    {
        return [this](QUrl file, QSizeF size) -> QCoro::Task<QImage> {
            ++frames;
            co_return co_await NativeSkillThumbnail::videoFrame(file, size);
        };
    }
    QStringList takesAsked()
    {
        QStringList asked;
        for (const auto& request : service().requests())
            if (request.path == mediaPath.toUtf8())
                asked << request.queryValue(QStringLiteral("take")).value_or(QString());
        return asked;
    }
    test::Outcome<QImage> load(const JSONValue& skill, CancellationToken token = {})
    {
        return test::run(NativeSkillThumbnail::image(client.get(), pet, skill, QSize(64, 64), frame(), token));
    }
};

TEST_F(SkillPosterTest, ThePosterWinsAndAFailedPosterFallsBackToTheClipsMiddleFrame)
{
    const auto poster = load(skill(media(QStringLiteral("picture")), media(QStringLiteral("clip"))));
    ASSERT_TRUE(poster.value) << test::describe(poster.error);
    EXPECT_EQ(poster.value->pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(takesAsked(), QStringList{QStringLiteral("picture")}) << "no clip is touched";
    EXPECT_EQ(frames, 0);

    // Another skill whose poster fails at the service: the preview's middle frame, cached under "#mid".
    const auto fallback = load(skill(media(QStringLiteral("broken")), media(QStringLiteral("clip"))));
    ASSERT_TRUE(fallback.value) << test::describe(fallback.error);
    EXPECT_FALSE(fallback.value->isNull());
    EXPECT_EQ(frames, 1);
    QUrl key = url(media(QStringLiteral("clip")));
    key.setFragment(QStringLiteral("mid"));
    EXPECT_TRUE(client->savedPosters()->cachedFile(key).has_value());

    // The same skill again is answered without the service.
    service().clearRequests();
    const auto again = load(skill(media(QStringLiteral("broken")), media(QStringLiteral("clip"))));
    ASSERT_TRUE(again.value);
    EXPECT_EQ(takesAsked(), QStringList{QStringLiteral("broken")});
    EXPECT_EQ(frames, 1);
}

TEST_F(SkillPosterTest, SourcesAreTriedInOrderOnceEach)
{
    struct Case {
        const char* name;
        JSONValue skill;
        QStringList asked;
        bool found;
    };
    const std::vector<Case> cases = {
        {"second clip after a failed poster and first clip",
         skill(media(QStringLiteral("p1")), media(QStringLiteral("c1")), media(QStringLiteral("clip"))),
         {QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("clip")},
         true},
        {"one clip named twice is tried once",
         skill({}, media(QStringLiteral("c2")), media(QStringLiteral("c2"))),
         {QStringLiteral("c2")},
         false},
        {"no source at all", skill({}, {}, {}), {}, false},
        {"no keys", JSONValue(JSONValue::Object{}), {}, false},
    };
    for (const auto& c : cases) {
        service().clearRequests();
        const auto outcome = load(c.skill);
        EXPECT_EQ(takesAsked(), c.asked) << c.name;
        EXPECT_EQ(outcome.value.has_value(), c.found) << c.name;
        if (!c.found) {
            ASSERT_TRUE(outcome.errorAs<PalvineError>()) << c.name << ": " << test::describe(outcome.error);
            EXPECT_EQ(outcome.errorAs<PalvineError>()->kind(), PalvineError::Kind::invalidResponse) << c.name;
        }
    }
    EXPECT_EQ(client->localAccount(), QStringLiteral("user-1")) << "the poster disk cache was obtained first";
}

TEST_F(SkillPosterTest, SignedOutOrCancelledEndsTheSearch)
{
    // Cancelled while the poster is being made: no clip is tried.
    Answer slow = Answer::bytes(200, png(Qt::green), "image/png");
    slow.delay = 300ms;
    takes.insert(QStringLiteral("slow"), slow);
    CancellationSource source;
    auto outcome = test::startDriving(NativeSkillThumbnail::image(
        client.get(), pet, skill(media(QStringLiteral("slow")), media(QStringLiteral("clip"))), QSize(64, 64), frame(),
        source.token()));
    ASSERT_TRUE(test::spinUntil([&] { return !takesAsked().isEmpty(); }));
    source.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(outcome->cancelled()) << test::describe(outcome->error);
    EXPECT_EQ(takesAsked(), QStringList{QStringLiteral("slow")});

    // Nobody signed in: nothing is sent.
    service().route("GET", "/api/auth/get-session", Answer::json(401, "{}"));
    test::run(auth->restore());
    service().clearRequests();
    const auto signedOut = load(skill(media(QStringLiteral("picture")), {}));
    ASSERT_TRUE(signedOut.errorAs<PalvineError>());
    EXPECT_EQ(signedOut.errorAs<PalvineError>()->kind(), PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(takesAsked().isEmpty());
}

} // namespace
} // namespace palvine
