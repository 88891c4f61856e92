#include "Platform/PlatformError.h"
#include "Platform/UserDefaults.h"
#include "tests/support/FileMode.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSize>

#include <cmath>
#include <limits>
#include <sys/stat.h>

using palvine::UserDefaults;

namespace {

class UserDefaultsTest : public palvine::test::TemporaryHome {};

QJsonObject fileContents(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST_F(UserDefaultsTest, KeysRoundTripExactlyAndReachTheDisk)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QStringList keys = {QStringLiteral("palvine.water.log"),
                              QStringLiteral("menuBarVisible"),
                              QStringLiteral("a/b"),
                              QStringLiteral("a"),
                              QStringLiteral("a\\b"),
                              QStringLiteral("100%2F"),
                              QStringLiteral("General"),
                              QStringLiteral("clé ünï")};
    for (const QString& key : keys)
        defaults.setString(key, QStringLiteral("value of ") + key);

    UserDefaults second(defaults.fileName());
    for (const QString& key : keys)
        EXPECT_EQ(second.stringValue(key), QStringLiteral("value of ") + key) << key.toStdString();

    // Dotted keys are stored as they stand, not as groups.
    const QJsonObject onDisk = fileContents(defaults.fileName());
    EXPECT_EQ(onDisk.value(QStringLiteral("palvine.water.log")).toObject().value(QStringLiteral("value")).toString(),
              QStringLiteral("value of palvine.water.log"));

    defaults.remove(QStringLiteral("a"));
    EXPECT_FALSE(second.contains(QStringLiteral("a")));
    EXPECT_EQ(second.stringValue(QStringLiteral("a/b")), QStringLiteral("value of a/b"));
}

TEST_F(UserDefaultsTest, ValuesKeepTheirTypes)
{
    UserDefaults& defaults = UserDefaults::standard();
    const qint64 big = std::numeric_limits<qint64>::max();
    const QByteArray bytes("\0\xff"
                           "bytes",
                           7);
    const QVariantMap map{{QStringLiteral("today"), QVariantList{1.5, QStringLiteral("x"), true}}};

    defaults.setBool(QStringLiteral("bool"), false);
    defaults.setInteger(QStringLiteral("integer"), big);
    defaults.setDouble(QStringLiteral("double"), 0.1);
    defaults.setDouble(QStringLiteral("nan"), std::nan(""));
    defaults.setDouble(QStringLiteral("infinity"), -std::numeric_limits<double>::infinity());
    defaults.setString(QStringLiteral("string"), QStringLiteral("42"));
    defaults.setStringList(QStringLiteral("list"), {QStringLiteral("a, b"), QString()});
    defaults.setBytes(QStringLiteral("bytes"), bytes);
    defaults.setVariant(QStringLiteral("json"), map);

    UserDefaults second(defaults.fileName());
    EXPECT_EQ(second.boolValue(QStringLiteral("bool")), false);
    EXPECT_EQ(second.integerValue(QStringLiteral("integer")), big);
    EXPECT_EQ(second.doubleValue(QStringLiteral("double")), 0.1);
    EXPECT_TRUE(std::isnan(second.doubleValue(QStringLiteral("nan")).value_or(0)));
    EXPECT_EQ(second.doubleValue(QStringLiteral("infinity")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(second.stringValue(QStringLiteral("string")), QStringLiteral("42"));
    EXPECT_EQ(second.stringListValue(QStringLiteral("list")), (QStringList{QStringLiteral("a, b"), QString()}));
    EXPECT_EQ(second.bytesValue(QStringLiteral("bytes")), bytes);
    EXPECT_EQ(second.variantValue(QStringLiteral("json")), QVariant(map));

    // Another type, or nothing, answers absent.
    EXPECT_EQ(second.integerValue(QStringLiteral("string")), std::nullopt);
    EXPECT_EQ(second.boolValue(QStringLiteral("integer")), std::nullopt);
    EXPECT_EQ(second.stringValue(QStringLiteral("bytes")), std::nullopt);
    EXPECT_EQ(second.variantValue(QStringLiteral("list")), std::nullopt);
    EXPECT_EQ(second.boolValue(QStringLiteral("missing")), std::nullopt);
    EXPECT_FALSE(second.contains(QStringLiteral("missing")));

    EXPECT_THROW(defaults.setVariant(QStringLiteral("widget"), QVariant::fromValue(QSize(1, 2))),
                 palvine::PlatformError);
    EXPECT_THROW(defaults.setBool(QString(), true), palvine::PlatformError);
}

TEST_F(UserDefaultsTest, ReadsWhatAnotherProcessWrote)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setInteger(QStringLiteral("palvine.water.goal"), 1);

    // Another process replaces the file as QSettings does: atomically.
    QSaveFile file(defaults.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"palvine.water.goal": {"type": "integer", "value": "2200"}})");
    ASSERT_TRUE(file.commit());

    EXPECT_EQ(defaults.integerValue(QStringLiteral("palvine.water.goal")), 2200);
}

TEST_F(UserDefaultsTest, SuiteLivesInTheGroupContainerApartFromTheStandardStore)
{
    qputenv("PalvineAppGroup", "group.test");
    UserDefaults& suite = UserDefaults::suite(QStringLiteral("group.test"));
    qunsetenv("PalvineAppGroup");
    UserDefaults& standard = UserDefaults::standard();

    EXPECT_EQ(suite.fileName(), path() + QStringLiteral("/.local/share/group.test/Preferences/group.test.json"));
    suite.setString(QStringLiteral("palvine.water.log"), QStringLiteral("suite"));
    standard.setString(QStringLiteral("palvine.water.log"), QStringLiteral("standard"));
    EXPECT_EQ(suite.stringValue(QStringLiteral("palvine.water.log")), QStringLiteral("suite"));
    EXPECT_EQ(standard.stringValue(QStringLiteral("palvine.water.log")), QStringLiteral("standard"));
    EXPECT_EQ(&UserDefaults::standard(), &standard);

    for (const QString& name : {QString(), QStringLiteral(".."), QStringLiteral("a/b")})
        EXPECT_THROW(UserDefaults::suite(name), palvine::PlatformError) << name.toStdString();
}

TEST_F(UserDefaultsTest, ChangesAreSignalledPerKey)
{
    UserDefaults& defaults = UserDefaults::standard();
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setBool(QStringLiteral("menuBarVisible"), true);
    defaults.remove(QStringLiteral("menuBarVisible"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("menuBarVisible"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("menuBarVisible"));
}

TEST_F(UserDefaultsTest, BrokenFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const QString fileName = path() + QStringLiteral("/broken.json");
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    UserDefaults defaults(fileName);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("key")), std::nullopt);
    defaults.setString(QStringLiteral("key"), QStringLiteral("value"));
    EXPECT_EQ(UserDefaults(fileName).stringValue(QStringLiteral("key")), QStringLiteral("value"));

    QFile aside(fileName + QStringLiteral(".broken"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
}

TEST_F(UserDefaultsTest, FilesAndFoldersArePrivateWhateverTheUmask)
{
    using palvine::test::fileMode;
    const mode_t previous = ::umask(022);
    struct Case {
        const char* what;
        QByteArray existing; // null: no file yet
    };
    const Case cases[] = {
        {"a new file in new folders", QByteArray()},
        {"a readable file of an earlier version", R"({"old": {"type": "string", "value": "kept"}})"},
        {"a broken file that is put aside", "{ not json"},
    };
    for (const Case& item : cases) {
        const QString folder = path() + QStringLiteral("/defaults/") + QString::fromLatin1(item.what);
        const QString fileName = folder + QStringLiteral("/store.json");
        if (!item.existing.isNull()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(item.existing);
            file.close();
            ASSERT_EQ(fileMode(fileName), 0644u);
        }
        UserDefaults defaults(fileName);
        defaults.setString(QStringLiteral("key"), QStringLiteral("value"));
        defaults.remove(QStringLiteral("gone"));

        EXPECT_EQ(fileMode(fileName), 0600u) << item.what;
        EXPECT_EQ(UserDefaults(fileName).stringValue(QStringLiteral("key")), QStringLiteral("value")) << item.what;
        // QSettings' lock and temporary files are gone once a write returns.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("store.json.broken"));
        EXPECT_EQ(left, QStringList{QStringLiteral("store.json")}) << item.what;
    }
    EXPECT_EQ(fileMode(path() + QStringLiteral("/defaults")), 0700u);

    // The standard store: the file QSettings writes and the folders made for it.
    UserDefaults& standard = UserDefaults::standard();
    standard.setBool(QStringLiteral("menuBarVisible"), true);
    EXPECT_EQ(fileMode(standard.fileName()), 0600u);
    EXPECT_EQ(fileMode(path() + QStringLiteral("/.config")), 0700u);
    EXPECT_EQ(fileMode(path() + QStringLiteral("/.config/palvine")), 0700u);
    ::umask(previous);
}
