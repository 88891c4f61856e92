#include "PalvineTransport/Transport/NetworkSession.h"
#include "PalvineTransport/Transport/URLError.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using localservice::Answer;

using DevelopmentTrustTest = test::LocalServiceFixture;

// The run's certificate named by PALVINE_TRUSTED_CERTIFICATE is trusted for the configured service's
// host and nowhere else.
TEST_F(DevelopmentTrustTest, TheNamedCertificateIsTrustedForTheServiceHostOnly)
{
    service().route("GET", QStringLiteral("/api/ping"), Answer::json(200, "{}"));
    const struct {
        QByteArray serviceAddress;
        bool trusted;
    } cases[] = {
        {url(QStringLiteral("/")).toEncoded(), true},
        {"https://svc.example.net/", false},
        {"http://127.0.0.1/", false}, // not an https service address: no service, no trust
    };
    for (const auto& c : cases) {
        test::ScopedEnvironment environment;
        environment.set("PALVINE_TRUSTED_CERTIFICATE", certificate().certificatePath.toUtf8());
        environment.set("PalvineAPIBaseURL", c.serviceAddress);
        NetworkSession session({});
        const auto outcome = std::make_shared<test::Outcome<HttpReply>>();
        test::drive(session.data(QNetworkRequest(url(QStringLiteral("/api/ping"))), "GET", {}, 1024), outcome);
        ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
        if (c.trusted) {
            ASSERT_TRUE(outcome->value) << test::describe(outcome->error);
            EXPECT_EQ(outcome->value->status, 200);
        } else {
            const auto error = outcome->errorAs<URLError>();
            ASSERT_TRUE(error) << c.serviceAddress.toStdString();
            EXPECT_EQ(error->code(), URLError::secureConnectionFailed);
        }
    }
}

} // namespace
} // namespace palvine
