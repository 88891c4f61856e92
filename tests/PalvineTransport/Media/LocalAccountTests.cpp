#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace palvine::test {
namespace {

class LocalAccountTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(root.isValid() && caches.isValid());
        savedCaches = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", caches.path().toUtf8());
        PalvineClient::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.clock = clock;
        options.localStateRoot = root.path();
        client = std::make_unique<PalvineClient>(APIConfiguration(url(QStringLiteral("/")), 100), auth, options);
        signInAs(QStringLiteral("user-a"));
    }
    void TearDown() override
    {
        qputenv("XDG_CACHE_HOME", savedCaches);
        ClientFixture::TearDown();
    }

    QTemporaryDir root;
    QTemporaryDir caches;
    QByteArray savedCaches;
};

TEST_F(LocalAccountTest, ActivationFollowsTheSignedInUserOnly)
{
    const QUuid initial = client->localEpoch();
    run(client->activateLocalAccount(QStringLiteral("someone-else")));
    EXPECT_EQ(client->localEpoch(), initial);
    EXPECT_FALSE(client->localAccount());
    EXPECT_FALSE(client->savedMedia());

    run(client->activateLocalAccount(QStringLiteral("user-a")));
    const QUuid first = client->localEpoch();
    EXPECT_NE(first, initial);
    EXPECT_EQ(client->localAccount(), QStringLiteral("user-a"));
    ASSERT_TRUE(client->savedMedia() && client->savedPosters());
    EXPECT_EQ(client->savedPosters()->maxBytes(), 104'857'600);
    EXPECT_TRUE(client->savedMedia()->directory().startsWith(root.path()));
    EXPECT_EQ(client->media().accountMedia()->account(), QStringLiteral("user-a"));
    run(client->activateLocalAccount(QStringLiteral("user-a")));
    EXPECT_EQ(client->localEpoch(), first) << "the same account changes nothing";

    // Another user: the previous account's saved media are emptied.
    const QUrl address(QStringLiteral("https://cdn.example.com/a.m4a"));
    const auto previous = client->savedMedia();
    const QString stored = previous->store("audio", address);
    signInAs(QStringLiteral("user-b"));
    run(client->activateLocalAccount(QStringLiteral("user-b")));
    EXPECT_FALSE(QFileInfo::exists(stored));
    EXPECT_NE(client->savedMedia(), previous);
    EXPECT_EQ(client->media().accountMedia()->account(), QStringLiteral("user-b"));
}

TEST_F(LocalAccountTest, ClearingRemovesEveryLocalStore)
{
    run(client->activateLocalAccount(QStringLiteral("user-a")));
    const QString mediaRoot = client->media().accountMedia()->root();
    ASSERT_TRUE(QFileInfo(mediaRoot).isDir());
    const QString saved = client->savedMedia()->store("audio", QUrl(QStringLiteral("https://cdn.example.com/b")));
    for (const char* folder : {PalvineClient::todayCacheFolder, PalvineClient::listCacheFolder})
        ASSERT_TRUE(QDir(caches.path()).mkpath(QString::fromLatin1(folder) + QStringLiteral("/inner")));

    const QUuid before = client->localEpoch();
    run(client->clearLocalAccount());
    EXPECT_NE(client->localEpoch(), before);
    EXPECT_FALSE(client->localAccount());
    EXPECT_FALSE(client->savedMedia());
    EXPECT_FALSE(client->savedPosters());
    EXPECT_FALSE(QFileInfo::exists(mediaRoot));
    EXPECT_FALSE(QFileInfo::exists(saved));
    EXPECT_FALSE(QFileInfo::exists(caches.path() + QStringLiteral("/palvine-today")));
    EXPECT_FALSE(QFileInfo::exists(caches.path() + QStringLiteral("/palvine-lists")));
}

} // namespace
} // namespace palvine::test
