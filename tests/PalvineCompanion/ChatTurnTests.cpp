#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/ChatFailures/NativeChatFailure.h"
#include "tests/support/CompanionFixture.h"

namespace palvine::test {
namespace {

const QString chatRoute = QStringLiteral("/api/native/v1/companions/{id}/turns");

class ChatTurnTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->engineState());
        service().clearRequests();
    }

    std::unique_ptr<CompanionSession> session;
};

TEST_F(ChatTurnTest, ACompletedTurnJoinsTheConversationAfterTheHistoryIsReloaded)
{
    const auto sent = run(session->sendTurn(QStringLiteral("How was your day?"), false));
    ASSERT_TRUE(sent.value.value());
    EXPECT_FALSE(session->sending());
    EXPECT_FALSE(session->pendingText());
    EXPECT_FALSE(session->error());
    EXPECT_TRUE(session->hasSpoken());
    ASSERT_TRUE(session->reply());
    EXPECT_FALSE(session->messages().isEmpty());
    ASSERT_EQ(session->messages().size(), 6) << "the service's list with the turn's two new messages";
    EXPECT_EQ(session->messages().at(4).role, QStringLiteral("user"));
    EXPECT_EQ(session->messages().at(4).content, QStringLiteral("How was your day?"));
    EXPECT_NE(session->messages().last().role, QStringLiteral("user"));

    const QStringList sentPaths = paths();
    EXPECT_LT(sentPaths.indexOf(QStringLiteral("POST /api/native/v1/companions/pet_mochi/turns")),
              sentPaths.indexOf(QStringLiteral("GET /api/companions/pet_mochi/chat")))
        << "the history is reloaded after the reply";
    const QJsonObject body = bodyOf(requestsTo(QStringLiteral("/pet_mochi/turns"), "POST").value(0));
    EXPECT_EQ(body.value("text").toString(), QStringLiteral("How was your day?"));
    const QJsonObject snapshot = body.value("snapshot").toObject();
    for (const char* key :
         {"mood", "affection", "energy", "scene_id", "hour", "day_count", "locale", "tz_offset_minutes"})
        EXPECT_TRUE(snapshot.contains(key)) << key;
    EXPECT_EQ(snapshot.value("affection").toDouble(), 42.0);
}

TEST_F(ChatTurnTest, ARefusedTurnIsKeptAndARetrySendsItAgain)
{
    service().route("POST", chatRoute, localservice::Answer::json(500, R"({"error":"busy"})"));
    const auto failed = run(session->sendTurn(QStringLiteral("Are you there?"), false));
    EXPECT_FALSE(failed.value.value());
    ASSERT_EQ(session->failedTurns().size(), 1);
    const NativeFailedChatTurn kept = session->failedTurns().first();
    EXPECT_EQ(kept.text, QStringLiteral("Are you there?"));
    EXPECT_EQ(session->error(), std::optional<QString>(kept.failure.note()));
    EXPECT_TRUE(session->errorIsReply());
    EXPECT_FALSE(session->sending());
    EXPECT_TRUE(session->draft().isEmpty());

    CompanionFixture::TearDown(); // the fixture's own chat script again
    CompanionFixture::SetUp();
    signIn();
    serveStateRevisions(7);
    auto fresh = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
    ASSERT_FALSE(run(fresh->load(QStringLiteral("pet_mochi"))).error);
    service().route("POST", chatRoute, localservice::Answer::json(500, "{}"));
    ASSERT_FALSE(run(fresh->sendTurn(QStringLiteral("Again?"), false)).value.value());
    ASSERT_EQ(fresh->failedTurns().size(), 1);
    service().removeRoute("POST", chatRoute);
    localservice::Fixtures::install(service(), localservice::Fixtures::defaultFolder());
    const QUuid id = fresh->failedTurns().first().id;
    const auto retried = run(fresh->retryTurn(id));
    EXPECT_TRUE(retried.value.value());
    EXPECT_TRUE(fresh->failedTurns().isEmpty());
    EXPECT_FALSE(fresh->error());
    const auto posts = requestsTo(QStringLiteral("/pet_mochi/turns"), "POST");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(bodyOf(posts.at(0)).value("snapshot"), bodyOf(posts.at(1)).value("snapshot"))
        << "the retry sends the request it kept";
}

TEST_F(ChatTurnTest, OneTurnAtATimeAndAResetMakesTheRunningTurnStale)
{
    service().route(
        "POST", chatRoute,
        localservice::Answer::ndjson({R"({"type":"delta","text":"Hel"})", R"({"type":"delta","text":"lo"})"},
                                     std::chrono::milliseconds(150)));
    auto first = start(session->sendTurn(QStringLiteral("first"), false));
    EXPECT_TRUE(session->sending());
    const auto second = run(session->sendTurn(QStringLiteral("second"), false));
    EXPECT_FALSE(second.value.value()) << "a turn is already running";
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/pet_mochi/turns"), "POST").isEmpty(); }));
    session->reset();
    ASSERT_TRUE(spinUntil([&] { return first->finished; }));
    EXPECT_FALSE(first->value.value());
    EXPECT_FALSE(session->sending());
    EXPECT_FALSE(session->error()) << "a stale turn shows nothing";
    EXPECT_TRUE(session->failedTurns().isEmpty());
    EXPECT_EQ(requestsTo(QStringLiteral("/pet_mochi/turns"), "POST").size(), 1);
}

TEST_F(ChatTurnTest, AStreamThatEndsWithoutItsReplyIsKeptAsUnsent)
{
    service().route("POST", chatRoute, localservice::Answer::ndjson({R"({"type":"delta","text":"Hm"})"}));
    EXPECT_FALSE(run(session->sendTurn(QStringLiteral("hello"), false)).value.value());
    ASSERT_EQ(session->failedTurns().size(), 1);
    EXPECT_EQ(session->failedTurns().first().failure.kind(), NativeChatFailure::Case::unsent);
    EXPECT_TRUE(session->draft().isEmpty());
    EXPECT_TRUE(session->errorIsReply());
}

} // namespace
} // namespace palvine::test
