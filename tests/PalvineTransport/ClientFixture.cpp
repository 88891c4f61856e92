#include "tests/PalvineTransport/ClientFixture.h"

#include <QUuid>

namespace palvine::test {

void ClientFixture::SetUp()
{
    LocalServiceFixture::SetUp();
    keychainService = QStringLiteral("palvine-transport-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    store = std::make_shared<SystemCredentialStore>(keychainService);
    auth = std::make_shared<AuthSession>(store);
    clock = std::make_shared<ManualClock>();
    setToken(QStringLiteral("token-1"));
    client = makeClient();
}

void ClientFixture::TearDown()
{
    client.reset();
    run(store->save(std::nullopt));
    LocalServiceFixture::TearDown();
}

void ClientFixture::setToken(std::optional<QString> token)
{
    const auto outcome = run(store->save(std::move(token)));
    ASSERT_FALSE(outcome.error) << "the keychain refused the token";
}

std::unique_ptr<PalvineClient> ClientFixture::makeClient(qint64 clientBuild, QUrl base)
{
    PalvineClient::Options options;
    options.trustedCertificates = {certificate().certificate};
    options.clock = clock;
    return std::make_unique<PalvineClient>(APIConfiguration(base.isEmpty() ? url(QStringLiteral("/")) : base,
                                                            clientBuild),
                                           auth, options);
}

} // namespace palvine::test
