#pragma once

#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ServiceViewTest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

namespace palvine::test {

// A signed-in client against the local service; the token sits in the test keychain.
class RoomsServiceTest : public ServiceViewTest {
protected:
    void SetUp() override { ServiceViewTest::SetUp(); }

    void TearDown() override { ServiceViewTest::TearDown(); }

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
