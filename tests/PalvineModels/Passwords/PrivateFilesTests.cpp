#include "PalvineModels/Storage/NativePrivateFiles.h"
#include "Platform/PlatformError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace palvine;

TEST(NativePrivateFiles, WritesOwnerOnlyFilesAndRefusesOtherAddresses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("outbox.json");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    NativePrivateFiles::write("[]", QUrl::fromLocalFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[]");
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_THROW(NativePrivateFiles::write("x", QUrl("https://example.com/a")), PlatformError);
}
