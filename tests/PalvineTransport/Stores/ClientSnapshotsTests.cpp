#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

// The reads touch neither the keychain nor the network: a client without a signed-in user will do.
class ClientSnapshots : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 9), QTime(23, 59, 30), Qt::UTC));
        snapshots = std::make_shared<NativeSnapshotStore>(base.toString(), path(), 1);
        PalvineClient::Options options;
        options.clock = clock;
        options.snapshots = snapshots;
        auth = std::make_shared<AuthSession>(std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-unused")));
        client = std::make_unique<PalvineClient>(APIConfiguration(base, 1), auth, options);
    }
    template <typename T> std::optional<T> read(QCoro::Task<std::optional<T>> task)
    {
        auto outcome = std::make_shared<test::Outcome<std::optional<T>>>();
        test::drive(std::move(task), outcome);
        EXPECT_TRUE(test::spinUntil([&] { return outcome->finished; }));
        EXPECT_FALSE(outcome->error) << test::describe(outcome->error);
        return outcome->value.value_or(std::nullopt);
    }

    const QUrl base{QStringLiteral("https://service.test/")};
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<NativeSnapshotStore> snapshots;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
};

TEST_F(ClientSnapshots, MeetingKeyNamesCompanionSceneLanguageAndUTCDay)
{
    const QString language = NativeCopy::locale();
    EXPECT_EQ(client->cached().meetingKey(QStringLiteral("pet-1"), QStringLiteral("garden")),
              QStringLiteral("meeting/pet-1/garden/") + language + QStringLiteral("/2025-03-09"));
    clock->setWallNow(QDateTime(QDate(2025, 3, 10), QTime(0, 0, 1), Qt::UTC));
    EXPECT_EQ(client->cached().meetingKey(QStringLiteral("pet-1"), QStringLiteral("garden")),
              QStringLiteral("meeting/pet-1/garden/") + language + QStringLiteral("/2025-03-10"));
}

TEST_F(ClientSnapshots, NothingIsAnsweredWithoutALocalAccount)
{
    snapshots->activate(QStringLiteral("user-1"));
    snapshots->write(R"({"contract_version":1,"min_supported_contract":1})", QStringLiteral("capabilities"),
                     QStringLiteral("user-1"));
    snapshots->write(R"({"companions":[]})", QStringLiteral("api/companions"), QStringLiteral("user-1"));
    ASSERT_FALSE(client->localAccount());
    EXPECT_FALSE(read(client->cached().capabilities()));
    EXPECT_FALSE(read(client->cached().companions()));
    EXPECT_FALSE(read(client->cached().companionDetail(QStringLiteral("pet-1"))));
    EXPECT_FALSE(read(client->cached().meetingDay(QStringLiteral("pet-1"), QStringLiteral("garden"))));
    // The files are left alone: nothing was read.
    EXPECT_TRUE(QFileInfo::exists(snapshots->fileFor(QStringLiteral("capabilities"), QStringLiteral("user-1"))));
}

} // namespace
} // namespace palvine
