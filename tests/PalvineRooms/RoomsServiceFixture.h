#pragma once

#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

namespace palvine::test {

// The local service with its fixture routes, run beside a view harness.
struct RoomsService : LocalServiceFixture {
    void TestBody() override {}
    using LocalServiceFixture::certificate;
    using LocalServiceFixture::service;
    using LocalServiceFixture::SetUp;
    using LocalServiceFixture::TearDown;
    using LocalServiceFixture::url;
};

// A signed-in client against the local service; the token sits in the test keychain.
class RoomsServiceTest : public ViewHarness {
protected:
    RoomsService local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-rooms-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        const APIConfiguration configuration(local.url(QStringLiteral("/")), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {RoomsService::certificate().certificate};
        auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {RoomsService::certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(configuration, auth, options);
    }

    void TearDown() override
    {
        client.reset();
        if (store)
            run(store->save(std::nullopt));
        local.TearDown();
        ViewHarness::TearDown();
    }

    // The requests received whose path ends with `tail`, method first ("POST /api/...").
    QList<localservice::RecordedRequest> requestsTo(const QByteArray& method, const QByteArray& tail)
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : local.service().requests())
            if (request.method == method && request.path.endsWith(tail))
                found << request;
        return found;
    }
};

} // namespace palvine::test
