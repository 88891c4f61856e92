#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Attachments/NativeAttachmentSource.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include "tools/localservice/core/Fixtures.h"

#include <QDir>
#include <QFile>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;
using namespace std::chrono_literals;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QDir(localservice::Fixtures::defaultFolder()).filePath(QStringLiteral("files/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MediaFetch : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        signIn();
    }

    // A session that knows the local service, signed in through its session check.
    void signIn()
    {
        service().route("GET", "/api/auth/get-session",
                        Answer::json(200, R"({"user":{"id":"user-1","email":"user-1@example.com","name":"Mira"}})"));
        service().route("POST", "/api/auth/sign-out", Answer::json(200, "{}"));
        setToken(QStringLiteral("token-1"));
        AuthSession::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.clock = clock;
        client.reset();
        auth = std::make_shared<AuthSession>(APIConfiguration(url(QStringLiteral("/")), 100), store, options);
        const auto restored = run(auth->restore());
        ASSERT_TRUE(restored.value && *restored.value) << describe(restored.error);
        client = makeClient();
        service().clearRequests();
    }

    void signOut()
    {
        ASSERT_FALSE(run(auth->signOut()).error);
        service().clearRequests();
    }
};

TEST_F(MediaFetch, EachDownloadReachesItsRouteAndAnswersTheBytes)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<QByteArray>(PalvineClient&)> call;
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QString file;
        bool authorized = true;
    };
    const QByteArray locale = NativeCopy::locale().toUtf8();
    const QList<Case> cases{
        {"avatar", [](PalvineClient& c) { return c.accountAvatar(); }, "GET", "/api/native/v1/account/avatar", "",
         "avatar.png"},
        {"export", [](PalvineClient& c) { return c.accountExport(); }, "GET", "/api/native/v1/account/export", "",
         "export.json"},
        {"photo attachment", [](PalvineClient& c) { return c.attachmentMedia("pet-1", "photo", "ph-7"); }, "GET",
         "/api/native/v1/companions/pet-1/attachments/photo/ph-7/media", "", "photo.jpg"},
        {"song attachment", [](PalvineClient& c) { return c.attachmentMedia("pet-1", "song", "s-1"); }, "GET",
         "/api/native/v1/companions/pet-1/attachments/song/s-1/media", "", "line.mp3"},
        {"photo source", [](PalvineClient& c) { return c.lifePhotoSource("pet-1", "k/1 \"x\""); }, "POST",
         "/api/native/v1/companions/pet-1/life/photo-source", "", "photo.jpg"},
        {"life media", [](PalvineClient& c) { return c.lifeMedia("pet-1", "rain_1"); }, "GET",
         "/api/native/v1/companions/pet-1/life/media/rain_1", "", "line.mp3"},
        {"line media", [](PalvineClient& c) { return c.lineMedia("pet-1", "cueFocusBreak", 3, "focus"); }, "GET",
         "/api/native/v1/companions/pet-1/life/line-media", "category=focus&index=3&key=cueFocusBreak&locale=" + locale,
         "line.mp3"},
        {"bundled ambience",
         [](PalvineClient& c) { return c.bundledAmbience("/audio/scenes/cloud-day/morning-piano.mp3"); }, "GET",
         "/audio/scenes/cloud-day/morning-piano.mp3", "", "line.mp3", false},
        {"skill clip",
         [](PalvineClient& c) {
             return c.skillMediaData("p1", "/api/native/v1/companions/p1/life/skill-media?take=2&scene=park");
         },
         "GET", "/api/native/v1/companions/p1/life/skill-media", "scene=park&take=2", "clip.mp4"},
        {"owner photo image", [](PalvineClient& c) { return c.protectedMedia("/api/owner-photos/op_1/image"); }, "GET",
         "/api/owner-photos/op_1/image", "", "avatar.png"},
        {"short poster",
         [](PalvineClient& c) { return c.protectedMedia("/api/companions/pet-1/shorts/sh_1/poster?v=a-1"); }, "GET",
         "/api/companions/pet-1/shorts/sh_1/poster", "v=a-1", "photo.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        const qint64 before = NativeMediaTransfers::shared().bytes();
        const auto outcome = run(c.call(*client));
        ASSERT_FALSE(outcome.error) << describe(outcome.error);
        EXPECT_EQ(*outcome.value, fixture(c.file));
        ASSERT_EQ(service().requests().size(), 1);
        const RecordedRequest sent = service().requests().first();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.header("Authorization"),
                  c.authorized ? std::optional(QByteArray("Bearer token-1")) : std::nullopt);
        if (QByteArray(c.name) == "life media" || QByteArray(c.name) == "bundled ambience") {
            EXPECT_EQ(NativeMediaTransfers::shared().bytes() - before, outcome.value->size());
        }
    }
    const RecordedRequest photoSource = [&] {
        service().clearRequests();
        run(client->lifePhotoSource("pet-1", "k/1"));
        return service().requests().first();
    }();
    EXPECT_EQ(photoSource.body, R"({"key":"k/1"})");
}

TEST_F(MediaFetch, CapsAcceptTheLimitAndRefuseOneByteMore)
{
    constexpr qint64 small = 16'777'216;
    service().route("GET", "/api/native/v1/account/avatar", Answer::bytes(200, QByteArray(small, 'i'), "image/png"));
    const auto whole = run(client->accountAvatar());
    ASSERT_FALSE(whole.error) << describe(whole.error);
    EXPECT_EQ(whole.value->size(), small);

    // One byte more: announced, or found only in the body.
    service().route("GET", "/api/native/v1/account/avatar",
                    Answer::bytes(200, QByteArray(small + 1, 'i'), "image/png"));
    EXPECT_EQ(kindOf(run(client->accountAvatar()).error), PalvineError::Kind::invalidResponse);
    service().route("GET", "/api/native/v1/account/avatar",
                    Answer::stream({QByteArray(small, 'i'), "i"}, 1ms, "image/png"));
    EXPECT_EQ(kindOf(run(client->accountAvatar()).error), PalvineError::Kind::oversizedStream);

    service().route("GET", "/api/native/v1/companions/{id}/life/media/{name}",
                    Answer::stream({QByteArray(small, 'a'), "a"}, 1ms, "audio/mpeg"));
    EXPECT_EQ(kindOf(run(client->lifeMedia("pet-1", "big")).error), PalvineError::Kind::oversizedStream);

    service().route("GET", "/api/native/v1/account/export",
                    Answer::bytes(200, "{}", "application/json").withHeader("Content-Length", "67108865"));
    EXPECT_EQ(kindOf(run(client->accountExport()).error), PalvineError::Kind::invalidResponse);

    service().route("GET", "/api/audio", Answer::bytes(200, QByteArray(33'554'432, 'a'), "audio/mpeg"));
    EXPECT_EQ(run(client->audioData("api/audio")).value->size(), 33'554'432);
    service().route("GET", "/api/audio", Answer::bytes(200, QByteArray(33'554'433, 'a'), "audio/mpeg"));
    EXPECT_EQ(kindOf(run(client->audioData("api/audio")).error), PalvineError::Kind::invalidResponse);
}

TEST_F(MediaFetch, RefusedHeadsFailAsEachOperationSays)
{
    struct Case {
        const char* name;
        QByteArray method;
        QString route;
        Answer answer;
        std::function<QCoro::Task<QByteArray>(PalvineClient&)> call;
        PalvineError::Kind kind;
        int status = 0; // for server errors: the status, with an empty text
    };
    const QByteArray page = "<html></html>";
    const QList<Case> cases{
        {"avatar 204", "GET", "/api/native/v1/account/avatar", Answer::bytes(204, "", "image/png"),
         [](PalvineClient& c) { return c.accountAvatar(); }, PalvineError::Kind::invalidResponse},
        {"avatar web page", "GET", "/api/native/v1/account/avatar", Answer::bytes(200, page, "text/html"),
         [](PalvineClient& c) { return c.accountAvatar(); }, PalvineError::Kind::invalidResponse},
        {"export as text", "GET", "/api/native/v1/account/export", Answer::bytes(200, "{}", "text/plain"),
         [](PalvineClient& c) { return c.accountExport(); }, PalvineError::Kind::invalidResponse},
        {"attachment 404", "GET", "/api/native/v1/companions/{id}/attachments/{kind}/{aid}/media",
         Answer::json(404, "{\"error\":\"gone\"}"),
         [](PalvineClient& c) { return c.attachmentMedia("pet-1", "photo", "p"); }, PalvineError::Kind::server, 404},
        {"photo answered with audio", "GET", "/api/native/v1/companions/{id}/attachments/{kind}/{aid}/media",
         Answer::bytes(200, "a", "audio/mpeg"),
         [](PalvineClient& c) { return c.attachmentMedia("pet-1", "photo", "p"); },
         PalvineError::Kind::invalidResponse},
        {"life media web page", "GET", "/api/native/v1/companions/{id}/life/media/{name}",
         Answer::bytes(200, page, "text/html"), [](PalvineClient& c) { return c.lifeMedia("pet-1", "n"); },
         PalvineError::Kind::invalidResponse},
        {"life media 206", "GET", "/api/native/v1/companions/{id}/life/media/{name}",
         Answer::bytes(206, "a", "audio/mpeg"), [](PalvineClient& c) { return c.lifeMedia("pet-1", "n"); },
         PalvineError::Kind::invalidResponse},
        {"photo source 201", "POST", "/api/native/v1/companions/{id}/life/photo-source",
         Answer::bytes(201, "a", "image/jpeg"), [](PalvineClient& c) { return c.lifePhotoSource("pet-1", "k"); },
         PalvineError::Kind::invalidResponse},
        {"audio 404", "GET", "/api/story", Answer::bytes(404, "missing", "text/plain"),
         [](PalvineClient& c) { return c.audioData("api/story"); }, PalvineError::Kind::server, 404},
        {"audio as binary", "GET", "/api/story", Answer::bytes(200, "a", "application/octet-stream"),
         [](PalvineClient& c) { return c.audioData("api/story"); }, PalvineError::Kind::invalidResponse},
        {"protected 204", "GET", "/api/owner-photos/{id}/image", Answer::bytes(204, "", "image/png"),
         [](PalvineClient& c) { return c.protectedMedia("/api/owner-photos/op_1/image"); },
         PalvineError::Kind::invalidResponse},
        {"protected as text", "GET", "/api/owner-photos/{id}/image", Answer::bytes(200, "a", "text/plain"),
         [](PalvineClient& c) { return c.protectedMedia("/api/owner-photos/op_1/image"); },
         PalvineError::Kind::invalidResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().route(c.method, c.route, c.answer);
        const auto outcome = run(c.call(*client));
        EXPECT_EQ(kindOf(outcome.error), c.kind) << describe(outcome.error);
        if (c.status) {
            EXPECT_EQ(palvineError(outcome.error)->status(), c.status);
            EXPECT_EQ(palvineError(outcome.error)->body(), QString());
        }
    }
}

TEST_F(MediaFetch, RefusedAddressesAndIdentifiersSendNothing)
{
    const QUrl base = client->configuration().baseURL();
    const QString host = base.host();
    const QString port = QString::number(base.port());
    const QString other = QStringLiteral("https://") + host + QStringLiteral(":1/api/owner-photos/op_1/image");
    const QList<std::pair<const char*, std::function<QCoro::Task<QByteArray>()>>> calls{
        {"dot in life media name", [&] { return client->lifeMedia("pet-1", "rain.mp3"); }},
        {"bad companion", [&] { return client->lineMedia("pet/1", "k", 1, "focus"); }},
        {"video attachment", [&] { return client->attachmentMedia("pet-1", "video", "v"); }},
        {"ambience off the list", [&] { return client->bundledAmbience("/audio/other.mp3"); }},
        {"ambience with a query",
         [&] { return client->bundledAmbience("/audio/scenes/cloud-day/morning-piano.mp3?x=1"); }},
        {"owner photo with a query", [&] { return client->protectedMedia("/api/owner-photos/op_1/image?x=1"); }},
        {"creation image with a query",
         [&] { return client->protectedMedia("/api/companions/pet-1/creations/cr_1/image?v=1"); }},
        {"empty version", [&] { return client->protectedMedia("/api/companions/pet-1/shorts/sh_1/video?v="); }},
        {"second parameter", [&] { return client->protectedMedia("/api/companions/pet-1/shorts/sh_1/video?v=1&w=2"); }},
        {"129-character version",
         [&] { return client->protectedMedia("/api/companions/pet-1/shorts/sh_1/video?v=" + QString(129, u'a')); }},
        {"short wardrobe key",
         [&] {
             return client->protectedMedia("/api/native/v1/companions/p/life/wardrobe-reference-source/" +
                                           QString(31, u'a'));
         }},
        {"upper-case wardrobe key",
         [&] {
             return client->protectedMedia("/api/native/v1/companions/p/life/wardrobe-reference-source/A" +
                                           QString(31, u'a'));
         }},
        {"other share segment", [&] { return client->protectedMedia("/api/shares/s1/meta"); }},
        {"foreign port", [&] { return client->protectedMedia(other); }},
        {"host in other case",
         [&] {
             return client->protectedMedia(QStringLiteral("https://LOCALHOST:") + port +
                                           QStringLiteral("/api/owner-photos/a/image"));
         }},
        {"user name",
         [&] { return client->protectedMedia(QStringLiteral("https://u@") + host + ":" + port + "/x.png"); }},
        {"pet asset escaping its route",
         [&] { return client->protectedMedia("/api/pet-assets/%2E%2E/%2E%2E/api/me"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kindOf(run(call()).error), PalvineError::Kind::invalidResponse);
    }
    EXPECT_TRUE(service().requests().isEmpty());

    signOut();
    EXPECT_EQ(kindOf(run(client->protectedMedia("/api/owner-photos/op_1/image")).error),
              PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(MediaFetch, ProtectedMediaSendsOnlyTheTokenAndOnlyWhereItMayGo)
{
    service().route("GET", "/static/{name}", Answer::bytes(200, "img", "image/png"));
    service().route("GET", "/api/shares/{id}/image", Answer::bytes(200, "shared", "image/jpeg"));
    signOut(); // a static file and a share are fetched while signed out as well
    EXPECT_EQ(run(client->protectedMedia("/static/a.png")).value, QByteArray("img"));
    EXPECT_EQ(run(client->protectedMedia("/api/shares/s_1/image")).value, QByteArray("shared"));
    const QList<RecordedRequest> signedOut = service().requests();
    signIn();
    ASSERT_FALSE(run(client->protectedMedia("/api/owner-photos/op_1/image")).error);

    const QList<RecordedRequest> sent = signedOut + service().requests();
    ASSERT_EQ(sent.size(), 3);
    for (const QByteArray name : {"Origin", "X-Palvine-Platform", "X-Palvine-Media-Version", "Content-Type"}) {
        for (const RecordedRequest& request : sent)
            EXPECT_FALSE(request.header(name)) << name.constData();
    }
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_FALSE(sent[1].header("Authorization"));
    EXPECT_EQ(sent[2].header("Authorization"), QByteArray("Bearer token-1"));
}

TEST_F(MediaFetch, SkillMediaAddressesKeepToTheirRoute)
{
    const auto request = run(client->skillMediaRequest("p1", "/api/native/v1/companions/p1/life/skill-media?take"));
    ASSERT_FALSE(request.error) << describe(request.error);
    EXPECT_EQ(request.value->request.url().query(QUrl::FullyEncoded), QStringLiteral("take="));
    EXPECT_EQ(request.value->authorization(), QByteArray("Bearer token-1"));
    EXPECT_EQ(request.value->request.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
              int(QNetworkRequest::AlwaysNetwork));

    const QString base = client->configuration().baseURL().toString(QUrl::RemovePath);
    for (const QString& media : {QStringLiteral("/api/native/v1/companions/p1/life/skill-media?v=1"),
                                 QStringLiteral("/api/native/v1/companions/p1/life/skill-media?scene=a&scene=b"),
                                 QStringLiteral("/api/native/v1/companions/p1/life/skill-media#f"),
                                 QStringLiteral("/api/native/v1/companions/p2/life/skill-media"),
                                 QStringLiteral("https://example.com/api/native/v1/companions/p1/life/skill-media"),
                                 QStringLiteral("https://127.0.0.1/api/native/v1/companions/p1/life/skill-media")}) {
        SCOPED_TRACE(media.toStdString());
        EXPECT_EQ(kindOf(run(client->skillMediaRequest("p1", media)).error), PalvineError::Kind::invalidResponse);
    }
    EXPECT_FALSE(run(client->skillMediaRequest("p1", base + "/api/native/v1/companions/p1/life/skill-media")).error);
}

TEST_F(MediaFetch, SigningOutDuringADownloadDropsTheBytes)
{
    service().route("GET", "/api/native/v1/account/export", Answer::json(200, "{}").after(300ms));
    service().route("GET", "/api/native/v1/companions/{id}/life/media/{name}",
                    Answer::bytes(200, "a", "audio/mpeg").after(300ms));
    service().route("GET", "/api/story", Answer::bytes(200, "a", "audio/mpeg").after(300ms));
    service().route("GET", "/api/owner-photos/{id}/image", Answer::bytes(200, "a", "image/png").after(300ms));
    const QList<std::function<QCoro::Task<QByteArray>()>> calls{
        [&] { return client->accountExport(); },
        [&] { return client->lifeMedia("pet-1", "n"); },
        [&] { return client->audioData("api/story"); },
        [&] { return client->protectedMedia("/api/owner-photos/op_1/image"); },
    };
    for (qsizetype i = 0; i < calls.size(); ++i) {
        setToken(QStringLiteral("token-1"));
        service().clearRequests();
        auto pending = start(calls[i]());
        ASSERT_TRUE(service().waitForRequests(1));
        setToken(QStringLiteral("token-2"));
        ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
        EXPECT_TRUE(pending->errorAs<CancellationError>()) << "case " << i << ": " << describe(pending->error);
    }
}

TEST_F(MediaFetch, AttachmentSourceDecodesTheRecord)
{
    const auto source = run(client->attachmentSource("pet-1", "photo", "ph-7"));
    ASSERT_FALSE(source.error) << describe(source.error);
    EXPECT_EQ(source.value->title, QStringLiteral("Beach walk"));
    EXPECT_TRUE(source.value->hasMedia);
    EXPECT_EQ(kindOf(run(client->attachmentSource("pet-1", "video", "v")).error), PalvineError::Kind::invalidResponse);
}
