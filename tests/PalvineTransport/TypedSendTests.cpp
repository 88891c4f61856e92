#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Account/StateResponse.h"
#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"

#include <QTcpServer>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using namespace std::chrono_literals;

namespace {

std::optional<PalvineError> failure(const std::exception_ptr& error)
{
    return palvineError(error);
}

} // namespace

using TypedSend = ClientFixture;

TEST_F(TypedSend, DecodesSnakeCaseRecordsAndKeepsJSONValueKeys)
{
    service().route(
        "GET", "/api/s",
        Answer::json(
            200,
            R"({"state":{"affection":1,"streak_days":2,"touches_day":"d","touches_today":0},"settings":{"welcome_seen":true},"scene_id":"room","state_revision":9})"));
    const auto record = run(client->send<StateResponse>({"api/s", "GET"}));
    ASSERT_FALSE(record.error);
    EXPECT_EQ(record.value->stateRevision, 9);
    EXPECT_EQ(record.value->settings["welcome_seen"], JSONValue(true));

    const auto open = run(client->send<JSONValue>({"api/s", "GET"}));
    ASSERT_FALSE(open.error);
    EXPECT_EQ((*open.value)["state_revision"], JSONValue(9));
}

TEST_F(TypedSend, RefusedRequestsCarryStatusAndBodyText)
{
    service().route("GET", "/api/missing", Answer::json(404, "{\"error\":\"not_found\"}\n"));
    service().route("GET", "/api/broken", Answer::bytes(500, QByteArray("\xff\xfe", 2), "text/plain"));
    service().route("GET", "/api/moved", Answer::bytes(300, "", "text/plain"));

    const auto missing = failure(run(client->send<JSONValue>({"api/missing", "GET"})).error);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), PalvineError::Kind::server);
    EXPECT_EQ(missing->status(), 404);
    EXPECT_EQ(missing->body(), "{\"error\":\"not_found\"}\n");

    const auto broken = failure(run(client->send<JSONValue>({"api/broken", "GET"})).error);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status(), 500);
    EXPECT_EQ(broken->body(), QString());

    EXPECT_EQ(failure(run(client->send<JSONValue>({"api/moved", "GET"})).error)->status(), 300);
}

TEST_F(TypedSend, NoContentIsSuccessOnlyWhereNothingIsReturned)
{
    service().route("DELETE", "/api/thing", Answer::bytes(204, "", "application/json"));
    const auto nothing = run(client->send<NoContent>({"api/thing", "DELETE"}));
    EXPECT_FALSE(nothing.error);

    const auto record = run(client->send<StateResponse>({"api/thing", "DELETE"}));
    EXPECT_TRUE(record.errorAs<DecodingError>());
}

TEST_F(TypedSend, OversizedAnswerFailsCleanly)
{
    service().route("GET", "/api/huge",
                    Answer::bytes(200, QByteArray(PalvineClient::maximumAnswerBytes + 1, ' '), "application/json"));
    const auto outcome = run(client->send<JSONValue>({"api/huge", "GET"}));
    ASSERT_TRUE(failure(outcome.error));
    EXPECT_EQ(failure(outcome.error)->kind(), PalvineError::Kind::oversizedStream);
}

TEST_F(TypedSend, GatewayStatusOfAGetIsRetriedOnceAfterOneSecond)
{
    service().routeSequence("GET", "/api/flaky", {Answer::json(503, "first"), Answer::json(200, "{\"ok\":true}")});
    auto outcome = start(client->send<JSONValue>({"api/flaky", "GET"}));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    EXPECT_EQ(service().requests().size(), 1);
    clock->advance(999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requests().size(), 1);
    clock->advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ((*outcome->value)["ok"], JSONValue(true));
    ASSERT_EQ(service().requests().size(), 2);
    EXPECT_EQ(service().requests()[1].header("Authorization"), "Bearer token-1");
}

TEST_F(TypedSend, SecondOutcomeIsFinalAndOnlyGetIsRetried)
{
    service().routeSequence("GET", "/api/down", {Answer::json(502, "one"), Answer::json(504, "two")});
    auto get = start(client->send<JSONValue>({"api/down", "GET"}));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return get->finished; }));
    EXPECT_EQ(failure(get->error)->status(), 504);
    EXPECT_EQ(failure(get->error)->body(), "two");
    EXPECT_EQ(service().requests().size(), 2);

    service().clearRequests();
    service().route("POST", "/api/down", Answer::json(503, "busy"));
    service().route("get", "/api/lower", Answer::json(503, "busy"));
    EXPECT_EQ(failure(run(client->send<JSONValue>({"api/down", "POST", "{}"})).error)->status(), 503);
    EXPECT_EQ(failure(run(client->send<JSONValue>({"api/lower", "get"})).error)->kind(), PalvineError::Kind::server);
    EXPECT_EQ(service().requests().size(), 2);
    EXPECT_EQ(clock->pendingSleeps(), 0);
}

TEST_F(TypedSend, LostConnectionIsRetriedAndReportedWithItsCode)
{
    service().route("GET", "/api/cut", Answer::closeConnection());
    auto outcome = start(client->send<JSONValue>({"api/cut", "GET"}));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1 || outcome->finished; }));
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    const auto error = outcome->errorAs<URLError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), URLError::networkConnectionLost);
    EXPECT_EQ(int(error->code()), -1005);
    EXPECT_FALSE(isCancellation(outcome->error));
}

TEST_F(TypedSend, TimeOutIsNotCancellation)
{
    service().route("POST", "/api/slow", Answer::json(200, "{}").after(3s));
    const auto outcome = run(client->send<JSONValue>({"api/slow", "POST", "{}", {}, 0.3}));
    const auto error = outcome.errorAs<URLError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(int(error->code()), -1001);
    EXPECT_FALSE(isCancellation(outcome.error));
}

TEST_F(TypedSend, RefusedConnectionIsCannotConnect)
{
    QTcpServer placeholder;
    ASSERT_TRUE(placeholder.listen(QHostAddress::LocalHost));
    const quint16 port = placeholder.serverPort();
    placeholder.close(); // nothing listens there now
    auto closed = makeClient(100, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)));
    const auto outcome = run(closed->send<JSONValue>({"api/x", "POST", "{}"}));
    ASSERT_TRUE(outcome.errorAs<URLError>());
    EXPECT_EQ(outcome.errorAs<URLError>()->code(), URLError::cannotConnectToHost);
}

TEST_F(TypedSend, CancellationIsSilentDuringTransferAndWait)
{
    service().route("GET", "/api/slow", Answer::json(200, "{}").after(2s));
    CancellationSource transfer;
    auto first = start(client->send<JSONValue>({"api/slow", "GET"}, transfer.token()));
    ASSERT_TRUE(service().waitForRequests(1));
    transfer.cancel();
    ASSERT_TRUE(spinUntil([&] { return first->finished; }));
    EXPECT_TRUE(isCancellation(first->error));

    service().clearRequests();
    service().route("GET", "/api/gate", Answer::json(503, ""));
    CancellationSource wait;
    auto second = start(client->send<JSONValue>({"api/gate", "GET"}, wait.token()));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    wait.cancel();
    ASSERT_TRUE(spinUntil([&] { return second->finished; }));
    EXPECT_TRUE(isCancellation(second->error));
    EXPECT_EQ(service().requests().size(), 1);
}

TEST_F(TypedSend, RetryNeverResendsATokenSignedOutDuringTheWait)
{
    service().routeSequence("GET", "/api/gate", {Answer::json(503, ""), Answer::json(200, "{}")});
    auto outcome = start(client->send<JSONValue>({"api/gate", "GET"}));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    setToken(std::nullopt);
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(isCancellation(outcome->error));
    EXPECT_EQ(service().requests().size(), 1);
}

TEST_F(TypedSend, RedirectsStayWithinTheOrigin)
{
    localservice::LocalService other;
    other.useTls(certificate().certificate, certificate().key);
    ASSERT_NE(other.listen(), 0);
    other.route("GET", "/api/away", Answer::json(200, "{}"));

    service().route("GET", "/api/here", Answer::bytes(302, "", "text/plain").withHeader("Location", "/api/there"));
    service().route("GET", "/api/there", Answer::json(200, "{\"moved\":1}"));
    service().route("GET", "/api/leave",
                    Answer::bytes(302, "", "text/plain")
                        .withHeader("Location", other.baseUrl().resolved(QUrl("/api/away")).toEncoded()));

    const auto followed = run(client->send<JSONValue>({"api/here", "GET"}));
    ASSERT_FALSE(followed.error);
    EXPECT_EQ((*followed.value)["moved"], JSONValue(1));
    EXPECT_EQ(service().requests().at(1).header("Authorization"), "Bearer token-1");

    const auto refused = failure(run(client->send<JSONValue>({"api/leave", "GET"})).error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 302);
    EXPECT_TRUE(other.requests().isEmpty()); // the token never left the origin
}

TEST_F(TypedSend, RequestJSONEndsCancelledWhenTheTokenChangesDuringTheCall)
{
    service().route("POST", "/api/slow", Answer::json(200, "{}").after(300ms));
    auto outcome = start(client->requestJSON("api/slow", "POST", JSONValue(JSONValue::Object{{"a_b", JSONValue(1)}})));
    ASSERT_TRUE(service().waitForRequests(1));
    EXPECT_EQ(service().requests()[0].body, "{\"a_b\":1}");
    setToken(QStringLiteral("token-2"));
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(isCancellation(outcome->error));

    setToken(std::nullopt);
    EXPECT_EQ(failure(run(client->requestJSON("api/slow", "POST")).error)->kind(), PalvineError::Kind::unauthenticated);
}
