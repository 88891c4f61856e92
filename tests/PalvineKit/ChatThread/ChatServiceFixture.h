#pragma once

#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QTemporaryDir>
#include <memory>

namespace palvine::test {

// The local service beside the view harness, and a signed-in client of it.
class ChatServiceFixture : public ViewHarness {
protected:
    struct Service : LocalServiceFixture {
        void TestBody() override {}
        using LocalServiceFixture::certificate;
        using LocalServiceFixture::service;
        using LocalServiceFixture::SetUp;
        using LocalServiceFixture::TearDown;
        using LocalServiceFixture::url;
    };

    void SetUp() override;
    void TearDown() override;

    // Restores the session of "user-1" and makes it the local account, so account media resolve.
    void signIn();
    // The requests received for paths ending with `suffix`, in order.
    QList<localservice::RecordedRequest> requestsTo(const QString& suffix);

    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
};

} // namespace palvine::test
