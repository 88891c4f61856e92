#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace palvine;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(PrivateFile, ReplacesAWiderFileWithOwnerOnlyContents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    PrivateFile::write("new contents", path);

    EXPECT_EQ(contents(path), "new contents");
    EXPECT_EQ(palvine::test::fileMode(path), mode_t(0600));
    EXPECT_EQ(entries(dir.path()), QStringList{"store.json"}); // no temporary file left behind
}

TEST(PrivateFile, NewFileIsOwnerOnlyEvenWithAPermissiveUmask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh.bin");
    const mode_t previous = ::umask(0);
    PrivateFile::write(QByteArray(), path);
    ::umask(previous);
    EXPECT_EQ(palvine::test::fileMode(path), mode_t(0600));
    EXPECT_TRUE(contents(path).isEmpty());
}

TEST(PrivateFile, FailedWritesReportAnErrorAndKeepTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString path = locked + "/store.json";
    PrivateFile::write("old", path);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);

    EXPECT_THROW(PrivateFile::write("new", path), PlatformError);
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(entries(locked), QStringList{"store.json"});
}

TEST(PrivateFile, ATargetThatIsAFolderFailsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("taken");
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_THROW(PrivateFile::write("x", folder), PlatformError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entries(dir.path()), QStringList{"taken"});
    EXPECT_THROW(PrivateFile::write("x", dir.filePath("missing/store.json")), PlatformError);
}

TEST(PrivateFile, AWriteThatRunsOutOfSpaceKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(250, u'n')); // long names still leave room for the temporary file
    PrivateFile::write("old", path);

    // A file-size limit stands in for a full disk: writing past it fails with EFBIG.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(PrivateFile::write(QByteArray(64 * 1024, 'x'), path), PlatformError);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{QString(250, u'n')});
}

TEST(PrivateFile, CreateClosesAFileToOthersAndKeepsItsContents)
{
    QTemporaryDir dir;
    const mode_t previous = ::umask(0);
    struct Case {
        const char* what;
        QByteArray existing; // null: no file yet
        mode_t mode;
    };
    const Case cases[] = {
        {"missing", QByteArray(), 0},
        {"readable by all", "contents", 0644},
        {"owner read only", "kept", 0400},
        {"already private", "same", 0600},
    };
    for (const Case& item : cases) {
        const QString path = dir.filePath(QString::fromLatin1(item.what));
        if (!item.existing.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(item.existing);
            file.close();
            ::chmod(QFile::encodeName(path).constData(), item.mode);
        }
        if (item.mode == 0400 && ::geteuid() != 0) {
            // Not writable by its owner: refused, and left as it was.
            EXPECT_THROW(PrivateFile::create(path), PlatformError) << item.what;
            EXPECT_EQ(palvine::test::fileMode(path), mode_t(0400)) << item.what;
            continue;
        }
        PrivateFile::create(path);
        EXPECT_EQ(palvine::test::fileMode(path), mode_t(0600)) << item.what;
        EXPECT_EQ(contents(path), item.existing.isNull() ? QByteArray() : item.existing) << item.what;
    }
    ::umask(previous);
    EXPECT_THROW(PrivateFile::create(dir.path()), PlatformError);
    EXPECT_THROW(PrivateFile::create(dir.filePath(QStringLiteral("missing folder/file"))), PlatformError);
}
