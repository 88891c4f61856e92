#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Media/NativePublicMedia.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <QDir>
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

Answer status(int code)
{
    Answer answer;
    answer.status = code;
    return answer;
}

template <typename T> std::optional<PalvineError::Kind> kindOf(const Outcome<T>& outcome)
{
    const auto error = outcome.template errorAs<PalvineError>();
    return error ? std::optional(error->kind()) : std::nullopt;
}

class AccountMediaTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(base.isValid());
        signInAs(QStringLiteral("user-1"));
        service().clearRequests();
        media = makeStore();
    }

    std::shared_ptr<NativeAccountMedia> makeStore()
    {
        auto session = std::make_shared<MediaSession>(MediaSession::Redirects::never, QList{certificate().certificate});
        return std::make_shared<NativeAccountMedia>(url(QStringLiteral("/")), auth, session, base.path());
    }

    QUrl mediaURL(const QString& stem = QStringLiteral("abc")) const
    {
        return url(QStringLiteral("/api/native/media/") + stem + u'.' + QString(43, u'K'));
    }

    qsizetype requestsTo(const QString& prefix) const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : const_cast<AccountMediaTest*>(this)->service().requests())
            count += request.path.startsWith(prefix.toUtf8()) ? 1 : 0;
        return count;
    }

    QTemporaryDir base;
    std::shared_ptr<NativeAccountMedia> media;
};

TEST_F(AccountMediaTest, ActivationKeepsOnlyTheActiveAccountsFolder)
{
    media->activate(QStringLiteral("user-1"));
    const QString root = media->root();
    const QString first = media->accountFolder(QStringLiteral("user-1"));
    ASSERT_TRUE(QFileInfo(first).isDir());
    const QUuid epoch = media->epoch();
    media->activate(QStringLiteral("user-1"));
    EXPECT_EQ(media->epoch(), epoch) << "the same account changes nothing";

    QFile stray(root + QStringLiteral("/stray"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    media->activate(QStringLiteral("user-2"));
    const QString second = media->accountFolder(QStringLiteral("user-2"));
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(second).fileName()});
    EXPECT_EQ(QFileInfo(root).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(second).permissions() & 0x0077, 0);

    // A transient file of an earlier run goes at the next activation; sidecars stay.
    QFile leftover(second + QStringLiteral("/A.transient")), sidecar(second + QStringLiteral("/x.json"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly) && sidecar.open(QIODevice::WriteOnly));
    leftover.close();
    sidecar.close();
    media->clear();
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(AccountMediaTest, FreshBodyIsServedWithoutARequestAndOnlyWithTheBearer)
{
    media->activate(QStringLiteral("user-1"));
    const auto first = run(media->resolve(mediaURL()));
    ASSERT_TRUE(first.value) << describe(first.error);
    EXPECT_EQ(fileBytes(first.value->file).left(4), QByteArray("\x89PNG"));
    ASSERT_EQ(service().requests().size(), 1);
    EXPECT_EQ(service().requests().constFirst().header("Authorization"), QByteArray("Bearer token-1"));
    EXPECT_FALSE(service().requests().constFirst().header("If-None-Match"));
    run(first.value->finish());

    const auto second = run(media->resolve(mediaURL()));
    ASSERT_TRUE(second.value) << describe(second.error);
    EXPECT_EQ(second.value->file, first.value->file);
    EXPECT_EQ(service().requests().size(), 1) << "max-age=600 keeps the body fresh";
    run(second.value->finish());
}

TEST_F(AccountMediaTest, StaleBodyRevalidatesWithItsEntityTag)
{
    const QByteArray body("\x89PNG-body");
    service().routeSequence(
        "GET", QStringLiteral("/api/native/media/{key}"),
        {Answer::bytes(200, body, "image/png").withHeader("ETag", "\"t1\"").withHeader("Cache-Control", "max-age= 60"),
         status(304).withHeader("Cache-Control", "max-age=600")});
    media->activate(QStringLiteral("user-1"));
    ASSERT_TRUE(run(media->resolve(mediaURL())).value);
    const auto again = run(media->resolve(mediaURL()));
    ASSERT_TRUE(again.value) << describe(again.error);
    EXPECT_EQ(fileBytes(again.value->file), body);
    ASSERT_EQ(service().requests().size(), 2);
    EXPECT_EQ(service().requests().at(1).header("If-None-Match"), QByteArray("\"t1\""));
    const auto stored =
        NativeAccountMedia::Metadata::decoded(fileBytes(media->sidecar(QStringLiteral("user-1"), mediaURL())));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->etag, QStringLiteral("\"t1\"")) << "a 304 without a tag keeps the stored one";
    EXPECT_GT(stored->freshUntil, QDateTime::currentDateTimeUtc().addSecs(500));
}

TEST_F(AccountMediaTest, NotModifiedWithoutAStoredTagFails)
{
    service().routeSequence("GET", QStringLiteral("/api/native/media/{key}"),
                            {Answer::bytes(200, "\x89PNG", "image/png"), status(304)});
    media->activate(QStringLiteral("user-1"));
    ASSERT_TRUE(run(media->resolve(mediaURL())).value);
    const auto again = run(media->resolve(mediaURL()));
    EXPECT_FALSE(service().requests().at(1).header("If-None-Match"));
    EXPECT_EQ(kindOf(again), PalvineError::Kind::invalidResponse);
}

TEST(AccountMediaFreshness, LifetimeFollowsCacheControl)
{
    const struct {
        const char* value;
        double seconds;
    } cases[] = {
        {"max-age=600", 600},
        {"max-age=abc", 0},
        {"max-age= 60", 0},
        {"max-age=-5", 0},
        {"", 0},
        {"max-age=99999999", 31'536'000},
        {"no-cache, max-age=600", 0},
        {"max-age=60, max-age=600", 60},
        {"Max-Age=60", 60},
        {"private,\tmax-age=120 ", 120},
        {"max-age=\"60\"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeAccountMedia::freshnessLifetime(QString::fromLatin1(c.value)), c.seconds) << c.value;
}

TEST_F(AccountMediaTest, NoStoreBodyIsATransientFileDeletedAtFinish)
{
    media->activate(QStringLiteral("user-1"));
    const QUrl clip = url(QStringLiteral("/api/explore/e1/clip"));
    const auto resolved = run(media->resolve(clip));
    ASSERT_TRUE(resolved.value) << describe(resolved.error);
    const QString file = resolved.value->file;
    EXPECT_TRUE(file.endsWith(QStringLiteral(".transient")));
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0);
    EXPECT_EQ(media->cache()->entryCount(), 0) << "a no-store body never enters the cache";
    EXPECT_FALSE(QFileInfo::exists(media->sidecar(QStringLiteral("user-1"), clip)));
    run(resolved.value->finish());
    EXPECT_FALSE(QFileInfo::exists(file));
    run(resolved.value->finish());
    EXPECT_EQ(media->transientCount(), 0);
}

TEST_F(AccountMediaTest, ConcurrentResolvesShareOneDownload)
{
    service().route("GET", QStringLiteral("/api/native/media/{key}"),
                    Answer::bytes(200, "\x89PNG", "image/png").after(std::chrono::milliseconds(200)));
    media->activate(QStringLiteral("user-1"));
    auto a = start(media->resolve(mediaURL()));
    auto b = start(media->resolve(mediaURL()));
    ASSERT_TRUE(spinUntil([&] { return a->finished && b->finished; }));
    ASSERT_TRUE(a->value && b->value) << describe(a->error) << describe(b->error);
    EXPECT_EQ(service().requests().size(), 1);
    EXPECT_EQ(a->value->file, b->value->file);
}

TEST_F(AccountMediaTest, RefusedAnswersAndAddressesFail)
{
    const QUrl other = url(QStringLiteral("/api/native/media/elsewhere.") + QString(43, u'Z'));
    const auto inactive = run(media->resolve(mediaURL()));
    EXPECT_EQ(kindOf(inactive), PalvineError::Kind::unauthenticated);
    media->activate(QStringLiteral("user-1"));
    EXPECT_EQ(kindOf(run(media->resolve(url(QStringLiteral("/api/companions"))))), PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(service().requests().isEmpty());

    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"redirect within the service",
         status(302).withHeader("Location", mediaURL(QStringLiteral("moved")).toEncoded())},
        {"json body", Answer::json(200, R"({"ok":true})")},
        {"partial content", Answer::bytes(206, "\x89PNG", "image/png")},
    };
    for (const auto& c : cases) {
        service().route("GET", QStringLiteral("/api/native/media/{key}"), c.answer);
        service().clearRequests();
        EXPECT_EQ(kindOf(run(media->resolve(other))), PalvineError::Kind::invalidResponse) << c.name;
        EXPECT_EQ(service().requests().size(), 1) << c.name << ": the redirect is never followed";
    }
    EXPECT_EQ(media->cache()->entryCount(), 0);
}

TEST_F(AccountMediaTest, AnotherSignInDuringTheDownloadCancelsIt)
{
    service().route("GET", QStringLiteral("/api/native/media/{key}"),
                    Answer::bytes(200, "\x89PNG", "image/png").after(std::chrono::milliseconds(300)));
    media->activate(QStringLiteral("user-1"));
    auto pending = start(media->resolve(mediaURL()));
    ASSERT_TRUE(service().waitForRequests(1));
    signInAs(QStringLiteral("user-2"));
    ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
    EXPECT_TRUE(isCancellation(pending->error)) << describe(pending->error);
    EXPECT_EQ(media->cache()->entryCount(), 0);
}

TEST_F(AccountMediaTest, DestroyingTheStoreDuringADownloadCancelsItCleanly)
{
    service().route("GET", QStringLiteral("/api/native/media/{key}"),
                    Answer::bytes(200, "\x89PNG", "image/png").after(std::chrono::milliseconds(300)));
    media->activate(QStringLiteral("user-1"));
    // One caller still waits; another gave up, which leaves the shared download to the store alone.
    auto pending = start(media->resolve(mediaURL()));
    CancellationSource givenUp;
    auto abandoned = start(media->resolve(mediaURL(QStringLiteral("other")), givenUp.token()));
    ASSERT_TRUE(service().waitForRequests(2));
    givenUp.cancel();
    ASSERT_TRUE(spinUntil([&] { return abandoned->finished; }));
    media.reset();
    ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
    EXPECT_TRUE(isCancellation(pending->error)) << describe(pending->error);
    EXPECT_TRUE(isCancellation(abandoned->error)) << describe(abandoned->error);
}

// The resolver with the service's origin, and a second service on another port as a public host.
class MediaResolverTest : public AccountMediaTest {
protected:
    void SetUp() override
    {
        AccountMediaTest::SetUp();
        other.useTls(certificate().certificate, certificate().key);
        ASSERT_NE(other.listen(QHostAddress::LocalHost, 0), 0);
        other.route("GET", QStringLiteral("/cdn/{name}"), Answer::bytes(200, "\x89PNG-public", "image/png"));
        other.route("GET", QStringLiteral("/api/native/media/{key}"), Answer::bytes(200, "\x89PNG", "image/png"));
    }

    localservice::LocalService other;
};

TEST_F(MediaResolverTest, BearerGoesOnlyToTheServiceOrigin)
{
    // The shared public store reads its certificates and cache folder at first use.
    static QTemporaryDir caches;
    qputenv("PALVINE_TRUSTED_CERTIFICATE", certificate().certificatePath.toUtf8());
    qputenv("PalvineAPIBaseURL", other.baseUrl().toEncoded()); // the certificate is trusted for its host
    qputenv("XDG_CACHE_HOME", caches.path().toUtf8());

    media->activate(QStringLiteral("user-1"));
    const NativeMediaResolver resolver(url(QStringLiteral("/")), media, nullptr);
    const auto own = run(resolver.data(mediaURL()));
    ASSERT_TRUE(own.value) << describe(own.error);
    EXPECT_EQ(service().requests().constLast().header("Authorization"), QByteArray("Bearer token-1"));

    const QUrl publicURL = other.baseUrl().resolved(QUrl(QStringLiteral("/cdn/cover.png")));
    const auto fetched = run(resolver.data(publicURL));
    ASSERT_TRUE(fetched.value) << describe(fetched.error);
    EXPECT_EQ(*fetched.value, QByteArray("\x89PNG-public"));
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.requests().constFirst().header("Authorization"));
    EXPECT_EQ(NativePublicMedia::shared().users(publicURL), 0) << "data() finishes its use";

    // The service's media path on another origin is refused before anything is sent.
    const QUrl foreign = other.baseUrl().resolved(QUrl(mediaURL().path()));
    EXPECT_EQ(kindOf(run(resolver.resolve(foreign))), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(kindOf(run(NativeMediaResolver().resolve(mediaURL()))), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(kindOf(run(NativeMediaResolver(url(QStringLiteral("/")), nullptr, nullptr).resolve(mediaURL()))),
              PalvineError::Kind::unauthenticated);
    EXPECT_EQ(other.requests().size(), 1);
}

class PublicMediaTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(base.isValid());
        store = std::make_unique<NativePublicMedia>(
            std::make_shared<MediaSession>(MediaSession::Redirects::sameOrigin, QList{certificate().certificate}),
            base.path());
    }

    QTemporaryDir base;
    std::unique_ptr<NativePublicMedia> store;
};

TEST_F(PublicMediaTest, ConcurrentAcquisitionsShareOneDownloadAndOneLease)
{
    service().route("GET", QStringLiteral("/cdn/{name}"),
                    Answer::bytes(200, "\x89PNG", "image/png").after(std::chrono::milliseconds(200)));
    const QUrl address = url(QStringLiteral("/cdn/a.png"));
    auto a = start(store->acquire(address));
    auto b = start(store->acquire(address));
    ASSERT_TRUE(spinUntil([&] { return a->finished && b->finished; }));
    ASSERT_TRUE(a->value && b->value) << describe(a->error);
    EXPECT_EQ(*a->value, *b->value);
    EXPECT_EQ(service().requests().size(), 1);
    EXPECT_EQ(store->users(address), 2);
    EXPECT_FALSE(store->isPending(address));
    store->release(address);
    EXPECT_TRUE(store->hasLease(address));
    store->release(address);
    EXPECT_FALSE(store->hasLease(address));

    // Later acquisitions are cache hits.
    ASSERT_TRUE(run(store->acquire(address)).value);
    EXPECT_EQ(service().requests().size(), 1);
}

TEST_F(PublicMediaTest, RefusedAddressesAndAnswersLeaveNoTrace)
{
    for (const QString& address :
         {QStringLiteral("http://cdn.example.com/a.png"), url(QStringLiteral("/api/x.png")).toString()}) {
        EXPECT_EQ(kindOf(run(store->acquire(QUrl(address)))), PalvineError::Kind::invalidResponse);
        EXPECT_EQ(store->users(QUrl(address)), 0);
    }
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"partial", Answer::bytes(206, "\x89PNG", "image/png")},
        {"audio", Answer::bytes(200, "ID3", "audio/mpeg")},
        {"html", Answer::bytes(200, "<html/>", "text/html")},
    };
    const QUrl address = url(QStringLiteral("/cdn/b.png"));
    for (const auto& c : cases) {
        service().route("GET", QStringLiteral("/cdn/{name}"), c.answer);
        EXPECT_EQ(kindOf(run(store->acquire(address))), PalvineError::Kind::invalidResponse) << c.name;
        EXPECT_EQ(store->users(address), 0);
        EXPECT_FALSE(store->isPending(address));
        EXPECT_FALSE(store->hasLease(address));
    }
    EXPECT_EQ(store->cache()->entryCount(), 0);
}

} // namespace
} // namespace palvine::test
