#pragma once

#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace palvine::test {

// The local service beside the view harness, and a client of it whose token sits in the test
// keychain and whose local state lives in a temporary folder. signIn() restores a user's session.
class ServiceViewTest : public ViewHarness {
protected:
    // The service fixture run as a member, beside the harness.
    struct Service : LocalServiceFixture {
        void TestBody() override {}
        using LocalServiceFixture::certificate;
        using LocalServiceFixture::service;
        using LocalServiceFixture::SetUp;
        using LocalServiceFixture::TearDown;
        using LocalServiceFixture::url;
    };

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-view-test-") +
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

    void TearDown() override
    {
        ViewHarness::TearDown();
        client.reset();
        if (store)
            run(store->save(std::nullopt));
        local.TearDown();
    }

    // Restores the session of `user` and makes it the local account, so account media resolve.
    void signIn(const QString& user = QStringLiteral("user-1"))
    {
        local.service().route(
            "GET", "/api/auth/get-session",
            localservice::Answer::json(
                200, QStringLiteral(R"({"session": {"id": "ses_1"}, "user": {"id": "%1", "email": "m@example.com", )"
                                    R"("name": "M"}})")
                         .arg(user)
                         .toUtf8()));
        ASSERT_FALSE(run(auth->restore()).error);
        ASSERT_FALSE(run(client->activateLocalAccount(user)).error);
    }

    // The requests received for paths ending with `suffix`, in order.
    QList<localservice::RecordedRequest> requestsTo(const QString& suffix)
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : local.service().requests())
            if (QString::fromUtf8(request.path).endsWith(suffix))
                found << request;
        return found;
    }

    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
};

} // namespace palvine::test
