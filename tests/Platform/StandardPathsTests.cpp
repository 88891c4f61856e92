#include "Platform/PlatformError.h"
#include "Platform/StandardPaths.h"
#include "tests/support/FileMode.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using palvine::StandardPaths;

namespace {

// Keeps the variables TemporaryHome does not handle, and restores them.
class StandardPathsTest : public palvine::test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "PalvineAppGroup"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        TemporaryHome::TearDown();
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST_F(StandardPathsTest, FoldersAreMadeUserOnlyUnderTheXDGDirectories)
{
    qputenv("XDG_RUNTIME_DIR", (path() + QStringLiteral("/run")).toUtf8());
    qputenv("PalvineAppGroup", "group.test");
    // An existing folder keeps its permissions.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/.cache")));
    ASSERT_EQ(::chmod(QFile::encodeName(path() + QStringLiteral("/.cache")).constData(), 0755), 0);

    const struct {
        std::function<QString()> folder;
        QString expected;
        mode_t mode;
    } cases[] = {
        {StandardPaths::applicationSupport, QStringLiteral("/.local/share"), 0700},
        {StandardPaths::caches, QStringLiteral("/.cache"), 0755},
        {StandardPaths::configuration, QStringLiteral("/.config"), 0700},
        {StandardPaths::temporary, QStringLiteral("/run/palvine"), 0700},
        {[] { return StandardPaths::groupContainer(); }, QStringLiteral("/.local/share/group.test"), 0700},
    };
    for (const auto& item : cases) {
        const QString folder = item.folder();
        EXPECT_EQ(folder, path() + item.expected);
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        EXPECT_EQ(palvine::test::fileMode(folder), item.mode) << folder.toStdString();
    }
    EXPECT_EQ(palvine::test::fileMode(path() + QStringLiteral("/.local")), 0700u); // missing parents too
}

TEST_F(StandardPathsTest, TemporaryFallsBackToAPrivateFolderOfTheSystemTemporaryFolder)
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", path().toUtf8());
    const QString expected = path() + QStringLiteral("/palvine-") + QString::number(::getuid());
    EXPECT_EQ(StandardPaths::temporary(), expected);
    EXPECT_EQ(palvine::test::fileMode(expected), 0700u);

    // Someone else's (or an open) folder of that name is refused, not used.
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
    EXPECT_THROW(StandardPaths::temporary(), palvine::PlatformError);
}

TEST_F(StandardPathsTest, AFolderThatCannotBeMadeIsAnError)
{
    QFile blocker(path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_DATA_HOME", (path() + QStringLiteral("/file/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (path() + QStringLiteral("/file")).toUtf8());
    EXPECT_THROW(StandardPaths::applicationSupport(), palvine::PlatformError);
    EXPECT_THROW(StandardPaths::caches(), palvine::PlatformError);

    qputenv("XDG_DATA_HOME", (path() + QStringLiteral("/data")).toUtf8());
    for (const QString& group : {QString(), QStringLiteral(".."), QStringLiteral("a/b")})
        EXPECT_THROW(StandardPaths::groupContainer(group), palvine::PlatformError) << group.toStdString();
    qputenv("PalvineAppGroup", "");
    EXPECT_THROW(StandardPaths::groupContainer(), palvine::PlatformError);
}
