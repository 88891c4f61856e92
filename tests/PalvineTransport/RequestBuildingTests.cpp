#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Keychain.h"

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

using RequestBuilding = ClientFixture;

TEST_F(RequestBuilding, SendsTheSystemHeadersAndOnlyThose)
{
    const auto outcome = run(client->companions().collection());
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.value->pets.size(), 1);
    EXPECT_EQ(outcome.value->pets[0].id, "pet_mochi");
    EXPECT_EQ(outcome.value->limits->adoptMax, 3);

    ASSERT_EQ(service().requests().size(), 1);
    const auto request = service().requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/companions");
    EXPECT_TRUE(request.query.isEmpty());
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("Origin"), QStringLiteral("https://127.0.0.1:%1").arg(service().port()).toUtf8());
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("X-Palvine-Platform"), "macos");
    EXPECT_EQ(request.header("X-Palvine-Media-Version"), "1");
    EXPECT_EQ(request.headerValues("Accept-Language"), QList<QByteArray>{NativeCopy::locale().toUtf8()});
    EXPECT_EQ(request.header("X-Palvine-Collection-Version"), "2");
    EXPECT_FALSE(request.header("X-Palvine-Agent-Features"));
    EXPECT_FALSE(request.header("Cookie"));
    EXPECT_EQ(request.header("Cache-Control"), "no-cache"); // answers never come from a cache
}

TEST_F(RequestBuilding, CookiesAreNeitherKeptNorSent)
{
    service().route("GET", "/api/jar", Answer::json(200, "{}").withHeader("Set-Cookie", "sid=abc; Path=/"));
    const auto first = run(client->requestJSON("api/jar", "GET"));
    ASSERT_FALSE(first.error) << describe(first.error);
    ASSERT_FALSE(run(client->requestJSON("api/jar", "GET")).error);
    ASSERT_EQ(service().requests().size(), 2);
    EXPECT_FALSE(service().requests()[1].header("Cookie"));
}

TEST_F(RequestBuilding, QueryItemsAreSortedAndEncoded)
{
    service().route("GET", "/api/q", Answer::json(200, "{}"));
    const QMap<QString, QString> query{{"b", "2"}, {"a", QString::fromUtf8("x+y z&é=1#")}, {"c d", ""}};
    ASSERT_FALSE(run(client->requestJSON("api/q", "GET", std::nullopt, query)).error);
    const auto request = service().requests().at(0);
    EXPECT_EQ(request.query, "a=x%2By%20z%26%C3%A9%3D1%23&b=2&c%20d=");
    EXPECT_EQ(request.queryValue("a"), QString::fromUtf8("x+y z&é=1#"));
}

TEST_F(RequestBuilding, PathCharactersThatWouldStartAQueryAreEncoded)
{
    const QUrl address = client->endpointURL("api/a?b=1#c");
    EXPECT_FALSE(address.hasQuery());
    EXPECT_FALSE(address.hasFragment());
    EXPECT_EQ(address.path(QUrl::FullyEncoded), "/api/a%3Fb=1%23c");

    const auto base = makeClient(100, url("/base"));
    EXPECT_EQ(base->endpointURL("api/x").path(), "/base/api/x");
}

TEST_F(RequestBuilding, RefusesParentReferencesAndAbsoluteAddresses)
{
    for (const QString path : {"api/a..b", "../api", "api/https://evil.example/x"}) {
        EXPECT_EQ(kindOf(run(client->requestJSON(path, "GET")).error), PalvineError::Kind::invalidResponse)
            << path.toStdString();
    }
    setToken(std::nullopt);
    // Signed out: unauthenticated comes first, even for a refused path.
    EXPECT_EQ(kindOf(run(client->requestJSON("api/a..b", "GET")).error), PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(RequestBuilding, AgentFeaturesHeaderFollowsTheSwitchAndThePath)
{
    struct Case {
        QString path;
        bool carries;
    };
    const QList<Case> cases{{"api/native/v1/agent/tasks", true},
                            {"api/native/v1/desktop/events", true},
                            {"api/native/v1/companions/p1/turns", true},
                            {"api/native/v1/companions/p1/turns/t9", true},
                            {"api/companions/p1/turns", false}};
    for (const bool enabled : {false, true}) {
        client->setAgentFeaturesEnabled(enabled);
        for (const Case& entry : cases) {
            const auto outcome = run(client->authorizedRequest(entry.path, "GET"));
            ASSERT_FALSE(outcome.error);
            EXPECT_EQ(outcome.value->request.hasRawHeader("X-Palvine-Agent-Features"), enabled && entry.carries)
                << entry.path.toStdString() << " enabled=" << enabled;
        }
    }
}

TEST_F(RequestBuilding, CollectionVersionOnlyForTheExactListRead)
{
    for (const auto& [path, method, carries] :
         {std::tuple{"api/companions", "GET", true}, std::tuple{"api/companions/", "GET", false},
          std::tuple{"api/companions/p1", "GET", false}, std::tuple{"api/companions", "get", false}}) {
        const auto outcome = run(client->authorizedRequest(path, method));
        ASSERT_FALSE(outcome.error);
        EXPECT_EQ(outcome.value->request.hasRawHeader("X-Palvine-Collection-Version"), carries) << path << method;
        EXPECT_EQ(outcome.value->request.transferTimeout(), 60'000);
    }
}

TEST_F(RequestBuilding, TokenIsReadFromTheKeychainOnceAndKeptInMemory)
{
    ASSERT_FALSE(run(client->requestJSON("api/companions", "GET")).error);
    // Another program changes the item: this session keeps the token it read.
    ASSERT_FALSE(run(Keychain::write(keychainService, "session", "token-elsewhere")).error);
    ASSERT_FALSE(run(client->requestJSON("api/companions", "GET")).error);
    EXPECT_EQ(service().requests().at(1).header("Authorization"), "Bearer token-1");

    // A fresh store reads the keychain.
    auto fresh = std::make_shared<SystemCredentialStore>(keychainService);
    EXPECT_EQ(run(fresh->load()).value, std::optional<std::optional<QString>>(QStringLiteral("token-elsewhere")));
}
