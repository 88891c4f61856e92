#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "tests/PalvineTransport/Stores/LogCapture.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace palvine {
namespace {

const char* const startupCategory = "palvine.com.palvine.app.Startup";

struct Reply {
    QString title;
    qint64 count = 0;
    static const auto& codingFields()
    {
        static const auto fields =
            std::make_tuple(coding::field("title", &Reply::title), coding::field("count", &Reply::count));
        return fields;
    }
};

class SnapshotStore : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        base = path() + QStringLiteral("/state");
    }
    NativeSnapshotStore makeStore(qint64 schema = 1) { return NativeSnapshotStore(scope, base, schema); }
    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    const QString scope = QStringLiteral("https://service.test/");
    const QString alice = QStringLiteral("user-alice");
    const QString bob = QStringLiteral("user-bob");
    const QByteArray reply = R"({"title":"Mochi","count":3})";
    QString base;
};

TEST_F(SnapshotStore, KeepsRepliesPerAccountInHashedPrivateFiles)
{
    NativeSnapshotStore store = makeStore();
    EXPECT_EQ(store.root(), base + QStringLiteral("/PalvineSnapshots/") + hashedName(scope));
    EXPECT_FALSE(QFileInfo::exists(store.root())) << "creation touches no file";

    // Inactive: nothing is written or read for anyone.
    store.write(reply, QStringLiteral("api/companions"), alice);
    EXPECT_FALSE(store.read<Reply>(QStringLiteral("api/companions"), alice));
    EXPECT_FALSE(QFileInfo::exists(store.root()));

    store.activate(alice);
    store.write(reply, QStringLiteral("api/companions"), alice);
    store.write(R"({"title":"Second","count":4})", QStringLiteral("api/companions"), alice);
    store.write(reply, QStringLiteral("capabilities"), alice);
    store.write(reply, QStringLiteral("api/companions"), bob); // not the active account
    const auto read = store.read<Reply>(QStringLiteral("api/companions"), alice);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("Second"));
    EXPECT_FALSE(store.read<Reply>(QStringLiteral("api/companions"), bob));
    EXPECT_FALSE(store.read<Reply>(QStringLiteral("never-written"), alice));

    const QString accountFolder = store.root() + u'/' + hashedName(alice);
    EXPECT_EQ(QDir(store.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{hashedName(alice)});
    const QString file = store.fileFor(QStringLiteral("api/companions"), alice);
    EXPECT_EQ(file, accountFolder + u'/' + hashedName(QStringLiteral("api/companions")) + QStringLiteral(".json"));
    EXPECT_EQ(QDir(accountFolder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(accountFolder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The envelope carries the schema and the bytes exactly.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const auto [schema, data] = NativeSnapshotStore::decodeEnvelope(stored.readAll());
    EXPECT_EQ(schema, 1);
    EXPECT_EQ(data, QByteArray(R"({"title":"Second","count":4})"));

    store.remove(QStringLiteral("capabilities"), bob); // another account: nothing
    EXPECT_TRUE(store.read<Reply>(QStringLiteral("capabilities"), alice));
    store.remove(QStringLiteral("capabilities"), alice);
    EXPECT_FALSE(store.read<Reply>(QStringLiteral("capabilities"), alice));
}

TEST_F(SnapshotStore, ActivationAndClearingKeepAtMostOneAccount)
{
    NativeSnapshotStore store = makeStore();
    store.activate(bob);
    store.write(reply, QStringLiteral("api/companions"), bob);
    store.activate(alice);
    store.write(reply, QStringLiteral("api/companions"), alice);
    EXPECT_FALSE(QFileInfo::exists(store.root() + u'/' + hashedName(bob))) << "switching deletes the other account";

    // Re-activating the same account keeps its snapshots.
    store.activate(alice);
    EXPECT_TRUE(store.read<Reply>(QStringLiteral("api/companions"), alice));

    store.clear(bob); // not the active account: nothing changes
    EXPECT_EQ(store.account(), alice);
    EXPECT_TRUE(store.read<Reply>(QStringLiteral("api/companions"), alice));

    store.clear(alice);
    EXPECT_FALSE(store.account());
    EXPECT_FALSE(QFileInfo::exists(store.root()));
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/PalvineSnapshots")));

    store.activate(alice);
    store.clear();
    EXPECT_FALSE(store.account());
    EXPECT_FALSE(QFileInfo::exists(store.root()));
}

TEST_F(SnapshotStore, UnusableFilesAreDeletedWhenRead)
{
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"another schema", NativeSnapshotStore::encodeEnvelope(2, R"({"title":"x","count":1})")},
        {"not JSON", "{\"schema\":1,\"da"},
        {"no schema", R"({"data":"e30="})"},
        {"no data", R"({"schema":1})"},
        {"data not Base64", R"({"schema":1,"data":"***"})"},
        {"unpadded Base64", R"({"schema":1,"data":"e30"})"},
        {"fractional schema", R"({"schema":1.5,"data":"e30="})"},
        {"payload of another shape", NativeSnapshotStore::encodeEnvelope(1, R"({"title":7})")},
        {"empty payload", NativeSnapshotStore::encodeEnvelope(1, QByteArray())},
    };
    NativeSnapshotStore store = makeStore();
    store.activate(alice);
    const QString file = store.fileFor(QStringLiteral("api/companions"), alice);
    for (const Case& c : cases) {
        test::LogCapture log(startupCategory);
        writeFile(file, c.file);
        EXPECT_FALSE(store.read<Reply>(QStringLiteral("api/companions"), alice)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(file)) << c.what;
        EXPECT_EQ(log.linesStartingWith(QStringLiteral("snapshot_invalidated ")).size(), 1) << c.what;
    }
    {
        test::LogCapture log(startupCategory);
        writeFile(file, NativeSnapshotStore::encodeEnvelope(2, "{}"));
        store.read<Reply>(QStringLiteral("api/companions"), alice);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_EQ(log.lines().first(),
                  QStringLiteral("snapshot_invalidated ") + PalvineError::invalidResponse().errorDescription());
    }
    // A missing file is simply nothing.
    test::LogCapture log(startupCategory);
    EXPECT_FALSE(store.read<Reply>(QStringLiteral("never-written"), alice));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(SnapshotStore, StoresUpToSixteenMebibytes)
{
    NativeSnapshotStore store = makeStore();
    store.activate(alice);
    test::LogCapture log(startupCategory);
    const QByteArray largest(NativeSnapshotStore::maximumBytes, 'a');
    store.write(largest, QStringLiteral("largest"), alice);
    store.write(largest + 'a', QStringLiteral("too large"), alice);
    EXPECT_TRUE(QFileInfo::exists(store.fileFor(QStringLiteral("largest"), alice)));
    EXPECT_FALSE(QFileInfo::exists(store.fileFor(QStringLiteral("too large"), alice)));
    EXPECT_TRUE(log.lines().isEmpty());
    std::optional<QByteArray> back;
    EXPECT_TRUE(store.readData(QStringLiteral("largest"), alice, [&](const QByteArray& data) { back = data; }));
    EXPECT_EQ(back, largest);
}

TEST_F(SnapshotStore, WriteIntoAVanishedFolderFailsUntilTheNextActivation)
{
    NativeSnapshotStore store = makeStore();
    store.activate(alice);
    store.write(reply, QStringLiteral("kept"), alice);
    ASSERT_TRUE(QDir(store.root()).removeRecursively());
    {
        test::LogCapture log(startupCategory);
        store.write(reply, QStringLiteral("api/companions"), alice);
        EXPECT_EQ(log.linesStartingWith(QStringLiteral("snapshot_write_failed ")).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(store.root())) << "a write does not make the folder";
    }
    store.activate(alice);
    store.write(reply, QStringLiteral("api/companions"), alice);
    EXPECT_TRUE(store.read<Reply>(QStringLiteral("api/companions"), alice));
}

TEST_F(SnapshotStore, DefaultsToTheUserDataFolder)
{
    NativeSnapshotStore store(scope, std::nullopt, 1);
    EXPECT_EQ(store.root(), path() + QStringLiteral("/.local/share/PalvineSnapshots/") + hashedName(scope));
}

} // namespace
} // namespace palvine
