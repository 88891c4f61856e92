#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"

#include "tests/support/CoroutineDriver.h"

#include <QUuid>

namespace palvine::test {

void ChatServiceFixture::SetUp()
{
    ViewHarness::SetUp();
    local.SetUp();
    store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-chat-thread-test-") +
                                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_FALSE(run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
    const APIConfiguration configuration(local.url(QStringLiteral("/")), 100);
    AuthSession::Options sessionOptions;
    sessionOptions.trustedCertificates = {Service::certificate().certificate};
    auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
    PalvineClient::Options options;
    options.trustedCertificates = {Service::certificate().certificate};
    options.localStateRoot = dir.filePath(QStringLiteral("state"));
    client = std::make_unique<PalvineClient>(configuration, auth, options);
}

void ChatServiceFixture::TearDown()
{
    ViewHarness::TearDown();
    client.reset();
    if (store)
        run(store->save(std::nullopt));
    local.TearDown();
}

void ChatServiceFixture::signIn()
{
    local.service().route(
        "GET", "/api/auth/get-session",
        localservice::Answer::json(
            200, R"({"session": {"id": "ses_1"}, "user": {"id": "user-1", "email": "m@example.com", "name": "M"}})"));
    ASSERT_FALSE(run(auth->restore()).error);
    ASSERT_FALSE(run(client->activateLocalAccount(QStringLiteral("user-1"))).error);
}

QList<localservice::RecordedRequest> ChatServiceFixture::requestsTo(const QString& suffix)
{
    QList<localservice::RecordedRequest> found;
    for (const auto& request : local.service().requests())
        if (QString::fromUtf8(request.path).endsWith(suffix))
            found << request;
    return found;
}

} // namespace palvine::test
