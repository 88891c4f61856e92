#include "PalvineTransport/Transport/CredentialStore.h"
#include "Platform/Keychain.h"
#include "tests/PalvineTransport/ClientFixture.h"

using namespace palvine;
using namespace palvine::test;

// The store on the real keychain of the test session (the fixture's item of its own service name).
class SystemCredentials : public ClientFixture {
protected:
    std::optional<QString> freshLoad()
    {
        auto fresh = std::make_shared<SystemCredentialStore>(keychainService);
        const auto outcome = run(fresh->load());
        EXPECT_FALSE(outcome.error) << describe(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }
};

TEST_F(SystemCredentials, TheTokenIsTheSecretOfTheSessionItem)
{
    setToken(QStringLiteral("tok.\u00e9"));
    EXPECT_EQ(run(Keychain::read(keychainService, "session")).value,
              std::optional<std::optional<QByteArray>>(QStringLiteral("tok.\u00e9").toUtf8()));
    EXPECT_EQ(freshLoad(), QStringLiteral("tok.\u00e9"));

    setToken(std::nullopt);
    EXPECT_EQ(freshLoad(), std::nullopt);
    setToken(std::nullopt); // deleting what is not there is no failure

    // Bytes that are not UTF-8 read as no token.
    ASSERT_FALSE(run(Keychain::write(keychainService, "session", QByteArray("\xff\xfe", 2))).error);
    EXPECT_EQ(freshLoad(), std::nullopt);
}

TEST_F(SystemCredentials, OverlappingSavesEndWithTheLastOne)
{
    auto first = start(store->save(QStringLiteral("a.1")));
    auto second = start(store->save(std::nullopt));
    auto third = start(store->save(QStringLiteral("b.2")));
    auto fourth = start(store->save(std::nullopt));
    auto last = start(store->save(QStringLiteral("c.3")));
    // Memory answers at once with the newest token.
    EXPECT_EQ(run(store->load()).value, std::optional<std::optional<QString>>(QStringLiteral("c.3")));
    ASSERT_TRUE(spinUntil(
        [&] { return first->finished && second->finished && third->finished && fourth->finished && last->finished; }));
    EXPECT_FALSE(first->error || second->error || third->error || fourth->error || last->error);
    EXPECT_EQ(freshLoad(), QStringLiteral("c.3"));
}
