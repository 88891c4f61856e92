#include "Platform/LoginItem.h"
#include "Platform/PlatformError.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>

namespace palvine {
namespace {

class LoginItemTest : public test::TemporaryHome {
protected:
    LoginItem item{QStringLiteral("app.palvine.Palvine"), QStringLiteral("Palvine"),
                   QStringLiteral("/opt/Pal vine/bin/palvine")};

    QString autostart() const { return path() + QStringLiteral("/.config/autostart"); }
    static QByteArray read(const QString& file)
    {
        QFile entry(file);
        return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile entry(file);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(bytes);
    }
};

TEST_F(LoginItemTest, RegisteringWritesAnAutostartEntryAndUnregisteringRemovesIt)
{
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    item.registerItem();
    EXPECT_EQ(item.path(), autostart() + QStringLiteral("/app.palvine.Palvine.desktop"));
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    const QByteArray entry = read(item.path());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Pal vine/bin/palvine\"\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));

    item.unregisterItem();
    EXPECT_FALSE(QFile::exists(item.path()));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    item.unregisterItem(); // nothing there: nothing to do
}

TEST_F(LoginItemTest, AnEntryTheDesktopSwitchedOffCountsAsNotRegistered)
{
    const struct {
        const char* text;
        LoginItem::Status status;
    } cases[] = {
        {"[Desktop Entry]\nExec=palvine\n", LoginItem::Status::enabled},
        {"[Desktop Entry]\nExec=palvine\nHidden=true\n", LoginItem::Status::notRegistered},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", LoginItem::Status::notRegistered},
        // Keys of other groups do not count.
        {"[Desktop Entry]\nExec=palvine\n[Desktop Action x]\nHidden=true\n", LoginItem::Status::enabled},
    };
    ASSERT_TRUE(QDir().mkpath(autostart()));
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        write(item.path(), entry.text);
        EXPECT_EQ(item.status(), entry.status);
    }
}

TEST_F(LoginItemTest, ProgramPathsAreQuotedForTheExecLine)
{
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/palvine", R"("/usr/bin/palvine")"},
        {"/home/a b/palvine", R"("/home/a b/palvine")"},
        {"/tmp/100%/palvine", R"("/tmp/100%%/palvine")"},
        {"/tmp/$HOME/`x`/palvine", R"("/tmp/\\$HOME/\\`x\\`/palvine")"},
        {"/tmp/q\"uote\\d", R"("/tmp/q\\"uote\\\\d")"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.program);
        EXPECT_EQ(LoginItem::quoteArgument(QString::fromUtf8(entry.program)), QString::fromUtf8(entry.exec));
    }
}

TEST_F(LoginItemTest, FailuresAreReportedAndNamesThatAreNotPlainAreRefused)
{
    // A file where the autostart folder should be: the entry cannot be written.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/.config")));
    write(autostart(), "not a folder");
    EXPECT_THROW(item.registerItem(), PlatformError);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    for (const char* name : {"", "../evil", "a/b", ".hidden", "a b"})
        EXPECT_THROW(LoginItem(QString::fromLatin1(name), QStringLiteral("Palvine"), QStringLiteral("/bin/true")),
                     PlatformError)
            << name;
}

} // namespace
} // namespace palvine
