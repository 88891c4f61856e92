#include "tests/PalvineTransport/ClientFixture.h"

#include <QUuid>

namespace palvine::test {

void ClientFixture::SetUp()
{
    LocalServiceFixture::SetUp();
    keychainService = QStringLiteral("palvine-transport-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    store = std::make_shared<SystemCredentialStore>(keychainService);
    clock = std::make_shared<ManualClock>();
    AuthSession::Options sessionOptions;
    sessionOptions.trustedCertificates = {certificate().certificate};
    sessionOptions.clock = clock;
    auth = std::make_shared<AuthSession>(APIConfiguration(url(QStringLiteral("/")), 100), store, sessionOptions);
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

void ClientFixture::signInAs(const QString& id)
{
    const JSONValue user(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                           {QStringLiteral("email"), JSONValue(QStringLiteral("mina@example.com"))},
                                           {QStringLiteral("name"), JSONValue(QStringLiteral("Mina"))}});
    const JSONValue answer(
        JSONValue::Object{{QStringLiteral("session"),
                           JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(QStringLiteral("ses_1"))}})},
                          {QStringLiteral("user"), user}});
    service().route("GET", "/api/auth/get-session", localservice::Answer::json(200, answer.data()));
    const auto outcome = run(auth->restore());
    ASSERT_FALSE(outcome.error) << describe(outcome.error);
    ASSERT_TRUE(auth->user() && auth->user()->id == id) << "the session check did not sign the user in";
}

std::unique_ptr<PalvineClient> ClientFixture::makeClient(qint64 clientBuild, QUrl base)
{
    PalvineClient::Options options;
    options.trustedCertificates = {certificate().certificate};
    options.clock = clock;
    options.localStateRoot = localState.path();
    return std::make_unique<PalvineClient>(
        APIConfiguration(base.isEmpty() ? url(QStringLiteral("/")) : base, clientBuild), auth, options);
}

} // namespace palvine::test
