#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

using LifeRequest = ClientFixture;

TEST_F(LifeRequest, PathsTravelAsGivenOnceEveryPieceIsChecked)
{
    service().route("GET", "/api/native/v1/companions/{id}/life/", Answer::json(200, "[]"));
    service().route("GET", "/api/native/v1/companions/{id}/life//trip", Answer::json(200, "{}"));
    struct Row {
        QString path;
        QByteArray sent;
    };
    const QList<Row> rows{{"", "/api/native/v1/companions/pet:mochi-1/life/"},
                          {"today", "/api/native/v1/companions/pet:mochi-1/life/today"},
                          {"/trip", "/api/native/v1/companions/pet:mochi-1/life//trip"}};
    for (const Row& row : rows) {
        service().clearRequests();
        const auto outcome = run(client->life().request("pet:mochi-1", row.path, "GET"));
        EXPECT_FALSE(outcome.error) << row.path.toStdString() << " " << describe(outcome.error);
        ASSERT_EQ(service().requests().size(), 1);
        EXPECT_EQ(service().requests()[0].path, row.sent);
    }
}

TEST_F(LifeRequest, AnswersAreJudgedAfterTheSessionCheck)
{
    service().route("POST", "/api/native/v1/companions/{id}/life/warm", Answer::bytes(204, "ignored", "text/plain"));
    const auto noContent = run(client->life().request("pet_mochi", "warm", "POST", JSONValue(JSONValue::Object{})));
    ASSERT_FALSE(noContent.error);
    EXPECT_EQ(*noContent.value, JSONValue());

    service().route("GET", "/api/native/v1/companions/{id}/life/trip", Answer::bytes(200, {}, "application/json"));
    EXPECT_TRUE(run(client->life().request("pet_mochi", "trip", "GET")).errorAs<DecodingError>());

    service().route("GET", "/api/native/v1/companions/{id}/life/rps", Answer::bytes(409, "round closed", "text/plain"));
    const auto conflict = palvineError(run(client->life().request("pet_mochi", "rps", "GET")).error);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->status(), 409);
    EXPECT_EQ(conflict->body(), "round closed");

    // Signed out while the answer was on its way: dropped as cancelled, though the service said 200.
    service().route("GET", "/api/native/v1/companions/{id}/life/gym",
                    Answer::json(200, "{}").after(std::chrono::milliseconds(300)));
    service().clearRequests();
    auto late = start(client->life().request("pet_mochi", "gym", "GET"));
    ASSERT_TRUE(service().waitForRequests(1));
    setToken(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return late->finished; }));
    EXPECT_TRUE(late->errorAs<CancellationError>()) << describe(late->error);
}
