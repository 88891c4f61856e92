#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using namespace std::chrono_literals;

using Capabilities = ClientFixture;

namespace {
QByteArray record(int contract, int minimum, std::optional<int> minClientBuild)
{
    QByteArray json =
        QStringLiteral(
            R"({"contract_version":%1,"min_supported_contract":%2,"build_id":"b1","features":{"email_bearer":true,"revision":true,"private_media":true,"studio":true,"bond":true}})")
            .arg(contract)
            .arg(minimum)
            .toUtf8();
    if (minClientBuild)
        json.insert(json.size() - 1, ",\"min_client_build\":" + QByteArray::number(*minClientBuild));
    return json;
}
} // namespace

TEST_F(Capabilities, ReadWithoutCredentialsOrClientHeaders)
{
    setToken(std::nullopt);
    const auto outcome = run(client->loadCapabilities());
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->contractVersion, 1);
    EXPECT_EQ(outcome.value->buildId, "local-2024.1");
    const auto request = service().requests().at(0);
    EXPECT_EQ(request.path, "/api/native/v1/capabilities");
    for (const char* header : {"Authorization", "Origin", "X-Palvine-Platform", "X-Palvine-Media-Version", "Cookie"})
        EXPECT_FALSE(request.header(header)) << header;
}

TEST_F(Capabilities, CompatibilityRules)
{
    struct Case {
        qint64 clientBuild;
        QByteArray body;
        std::optional<PalvineError::Kind> failure;
    };
    const QList<Case> cases{
        {100, record(1, 1, 100), std::nullopt},
        {100, record(1, 1, 101), PalvineError::Kind::updateRequired},
        {0, record(1, 1, std::nullopt), PalvineError::Kind::updateRequired},
        {1, record(1, 0, std::nullopt), std::nullopt},
        {100, record(2, 1, 1), PalvineError::Kind::invalidResponse},
        {100, record(1, 2, 1), PalvineError::Kind::invalidResponse},
    };
    for (const Case& entry : cases) {
        service().route("GET", "/api/native/v1/capabilities", Answer::json(200, entry.body));
        const auto built = makeClient(entry.clientBuild);
        const auto outcome = run(built->fetchCapabilities());
        const auto error = palvineError(outcome.error);
        EXPECT_EQ(error ? std::optional(error->kind()) : std::nullopt, entry.failure)
            << entry.body.toStdString() << describe(outcome.error);
        EXPECT_EQ(outcome.value.has_value(), !entry.failure);
    }
    service().route("GET", "/api/native/v1/capabilities", Answer::json(503, record(1, 1, 1)));
    EXPECT_EQ(palvineError(run(client->fetchCapabilities()).error)->kind(), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(clock->pendingSleeps(), 0); // never retried
}

TEST_F(Capabilities, MemoSharesOneRequestAndLastsTenMinutes)
{
    service().route("GET", "/api/native/v1/capabilities", Answer::json(200, record(1, 1, 1)).after(100ms));
    auto first = start(client->capabilities());
    auto second = start(client->capabilities());
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished; }));
    ASSERT_FALSE(first->error);
    ASSERT_FALSE(second->error);
    EXPECT_EQ(service().requests().size(), 1);

    clock->advance(599s);
    ASSERT_FALSE(run(client->capabilities()).error);
    EXPECT_EQ(service().requests().size(), 1);
    clock->advance(1s);
    ASSERT_FALSE(run(client->capabilities()).error);
    EXPECT_EQ(service().requests().size(), 2);

    ASSERT_FALSE(run(client->refreshCapabilities()).error);
    EXPECT_EQ(service().requests().size(), 3);
}

TEST_F(Capabilities, FailuresAreNotRemembered)
{
    service().routeSequence("GET", "/api/native/v1/capabilities",
                            {Answer::json(500, "{}"), Answer::json(200, record(1, 1, 1))});
    EXPECT_TRUE(run(client->capabilities()).error);
    EXPECT_FALSE(run(client->capabilities()).error);
    EXPECT_EQ(service().requests().size(), 2);
}
