#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/TestImages.h"
#include "tests/support/ViewHarness.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QUuid>

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

struct Service : test::LocalServiceFixture {
    void TestBody() override {}
    using LocalServiceFixture::certificate;
    using LocalServiceFixture::service;
    using LocalServiceFixture::SetUp;
    using LocalServiceFixture::TearDown;
    using LocalServiceFixture::url;
};

QByteArray png(QSize size)
{
    return test::pngBytes(size, QColor(40, 120, 200));
}

// The image view through the signed-in client's media resolver; the service answers each media key
// with a wide picture, bytes that are no picture, or an error.
class CachedImageTest : public test::ViewHarness {
protected:
    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-image-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(test::run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        const APIConfiguration configuration(local.url(QStringLiteral("/")), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {Service::certificate().certificate};
        auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {Service::certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(configuration, auth, options);
        local.service().route(
            "GET", "/api/auth/get-session",
            Answer::json(
                200,
                R"({"session": {"id": "ses_1"}, "user": {"id": "user-1", "email": "m@example.com", "name": "M"}})"));
        ASSERT_FALSE(test::run(auth->restore()).error);
        ASSERT_FALSE(test::run(client->activateLocalAccount(QStringLiteral("user-1"))).error);
        local.service().route("GET", QStringLiteral("/api/native/media/{key}"), [](const RecordedRequest& request) {
            const QString key = request.pathParameters.value(QStringLiteral("key"));
            if (key.startsWith(QLatin1String("wide.")))
                return Answer::bytes(200, png(QSize(3200, 1000)), "image/png");
            if (key.startsWith(QLatin1String("junk.")))
                return Answer::bytes(200, "not a picture", "image/png");
            return Answer::json(500, R"({"error": "down"})");
        });
        local.service().clearRequests();
    }

    void TearDown() override
    {
        ViewHarness::TearDown();
        client.reset();
        if (store)
            test::run(store->save(std::nullopt));
        local.TearDown();
    }

    QUrl media(const char* stem) const
    {
        return local.url(QStringLiteral("/api/native/media/") + QString::fromLatin1(stem) + u'.' +
                         QString(43, QLatin1Char('k')));
    }
    static bool ended(const NativeCachedAsyncImage& view) { return view.phase().ended; }
};

TEST_F(CachedImageTest, ShowsTheImageBoundedAndANeutralPlaceholderWhenThereIsNone)
{
    NativeCachedAsyncImage view(client->media(), std::nullopt, QStringLiteral("user-1"));
    show(&view, QSize(320, 200));
    EXPECT_EQ(view.phase().kind, NativeAsyncImagePhase::Kind::empty);
    EXPECT_TRUE(find(&view, QStringLiteral("image.loading")));
    test::settle(50);
    EXPECT_TRUE(local.service().requests().isEmpty()) << "no address, no request";

    view.setURL(media("wide"));
    ASSERT_TRUE(test::spinUntil([&] { return ended(view); }));
    settle();
    ASSERT_EQ(view.phase().kind, NativeAsyncImagePhase::Kind::success);
    EXPECT_EQ(view.phase().image.size(), QSize(1600, 500));
    EXPECT_TRUE(find(&view, QStringLiteral("image.fitted")));
    save(&view, QStringLiteral("cached-image"));

    struct Case {
        const char* stem;
        NativeAsyncImagePhase::Kind kind;
    };
    for (const Case& c :
         {Case{"junk", NativeAsyncImagePhase::Kind::empty}, Case{"gone", NativeAsyncImagePhase::Kind::failure}}) {
        view.setURL(media(c.stem));
        EXPECT_EQ(view.phase().kind, NativeAsyncImagePhase::Kind::empty) << c.stem << ": the old image is gone at once";
        EXPECT_FALSE(view.phase().ended) << c.stem;
        ASSERT_TRUE(test::spinUntil([&] { return ended(view); })) << c.stem;
        settle();
        EXPECT_EQ(view.phase().kind, c.kind) << c.stem;
        EXPECT_TRUE(find(&view, QStringLiteral("image.placeholder"))) << c.stem << ": not an endless skeleton";
        EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("image.loading"))) << c.stem;
    }
    save(&view, QStringLiteral("cached-image-failed"));
}

} // namespace
} // namespace palvine
