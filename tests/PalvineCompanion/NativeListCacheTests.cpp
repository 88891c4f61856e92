#include "PalvineKit/Companion/NativeListCache.h"
#include "tests/support/CompanionFixture.h"

#include <QFile>
#include <QFileInfo>

namespace palvine::test {
namespace {

class NativeListCacheTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        qputenv("XDG_CACHE_HOME", localState.filePath(QStringLiteral("caches")).toUtf8());
        NativeListCache::clearAll();
    }
    void TearDown() override
    {
        NativeListCache::clearAll();
        qunsetenv("XDG_CACHE_HOME");
        CompanionFixture::TearDown();
    }
    static JSONValue list(int n) { return JSONValue(JSONValue::Array{JSONValue(n)}); }
};

TEST_F(NativeListCacheTest, KeysNeedASignedInUserAndNameServiceUserCompanionAndLanguage)
{
    EXPECT_FALSE(NativeListCache::key(QStringLiteral("wardrobe"), *client, QStringLiteral("pet_mochi")));
    signIn();
    const auto key = NativeListCache::key(QStringLiteral("wardrobe"), *client, QStringLiteral("pet_mochi"));
    ASSERT_TRUE(key);
    const QStringList parts = key->split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts.at(0), QStringLiteral("wardrobe"));
    EXPECT_EQ(parts.at(2), QStringLiteral("user_ada"));
    EXPECT_EQ(parts.at(3), QStringLiteral("pet_mochi"));
}

TEST_F(NativeListCacheTest, TheNewestListsStayInMemoryAndOlderOnesComeBackFromTheirFiles)
{
    for (int i = 0; i < NativeListCache::memoryLimit + 1; ++i)
        NativeListCache::write(list(i), QStringLiteral("k%1").arg(i));
    QFile::remove(NativeListCache::filePath(QStringLiteral("k5")));
    EXPECT_EQ(NativeListCache::read(QStringLiteral("k5")), std::optional<JSONValue>(list(5))) << "still in memory";
    // The oldest left memory; its file brings it back as the newest, which pushes out the next oldest.
    EXPECT_EQ(NativeListCache::read(QStringLiteral("k0")), std::optional<JSONValue>(list(0)));
    QFile::remove(NativeListCache::filePath(QStringLiteral("k1")));
    EXPECT_FALSE(NativeListCache::read(QStringLiteral("k1")));
    const QFileInfo file(NativeListCache::filePath(QStringLiteral("k2")));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QFile broken(NativeListCache::filePath(QStringLiteral("broken")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not json");
    broken.close();
    EXPECT_FALSE(NativeListCache::read(QStringLiteral("broken")));
    EXPECT_TRUE(QFile::exists(broken.fileName())) << "an unreadable file is left alone";

    NativeListCache::clearAll();
    EXPECT_FALSE(NativeListCache::read(QStringLiteral("k2")));
    NativeListCache::write(list(7), QStringLiteral("again"));
    NativeListCache::clearAll();
    EXPECT_FALSE(NativeListCache::read(QStringLiteral("again")));
}

} // namespace
} // namespace palvine::test
