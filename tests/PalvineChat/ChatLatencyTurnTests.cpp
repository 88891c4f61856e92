#include "PalvineKit/Chat/NativeChatLatencyTurn.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;

namespace {

using std::chrono::milliseconds;

NativeAgentTurnRequest turnRequest(bool spoken, bool agent, bool photo)
{
    std::optional<NativeChatPhoto> attached;
    if (photo)
        attached = NativeChatPhoto{QStringLiteral("k1"), QStringLiteral("r1")};
    AgentTurnOptions options;
    options.executorID = QStringLiteral("e1");
    options.listenOnly = !agent;
    return NativeAgentTurnRequest(QUuid::createUuid(), QStringLiteral("hi"), false, JSONValue(JSONValue::Object()),
                                  attached, spoken, options);
}

// A clock the test moves by hand.
struct Hand {
    Clock::Duration at{};
    NativeChatLatencyTurn::Now now()
    {
        return [this] { return at; };
    }
};

QCoro::Task<std::optional<Clock::Duration>> firstAudioAt(std::optional<Clock::Duration> at)
{
    co_return at;
}

} // namespace

TEST(NativeChatLatencyTurn, TakesItsPathFromTheTurn)
{
    struct Case {
        const char* name;
        bool photo;
        bool spoken;
        std::optional<NativeAgentTurnRequest> request;
        NativeChatLatency::Path path;
    };
    const Case cases[] = {
        {"plain", false, false, std::nullopt, NativeChatLatency::Path::nativeChat},
        {"photo and spoken", true, true, std::nullopt, NativeChatLatency::Path::photo},
        {"spoken", false, true, std::nullopt, NativeChatLatency::Path::spoken},
        {"request with a photo", false, false, turnRequest(true, false, true), NativeChatLatency::Path::photo},
        {"voice wins over agent", false, false, turnRequest(true, true, false), NativeChatLatency::Path::spoken},
        {"agent", false, true, turnRequest(false, true, false), NativeChatLatency::Path::nativeAgent},
        {"plain request", true, false, turnRequest(false, false, false), NativeChatLatency::Path::nativeChat},
    };
    for (const Case& c : cases) {
        NativeChatLatencyTurn turn(c.photo, c.spoken);
        turn.notePath(c.request);
        EXPECT_EQ(turn.path, c.path) << c.name;
    }
}

TEST(NativeChatLatencyTurn, MarksEachMomentOnceAndNeverNegative)
{
    Hand hand;
    hand.at = std::chrono::seconds(10);
    NativeChatLatencyTurn turn(false, false, hand.now());
    hand.at += milliseconds(120);
    turn.markFirstVisible(QString());
    EXPECT_FALSE(turn.firstVisibleMs());
    turn.markFirstVisible(QStringLiteral("Hi"));
    EXPECT_EQ(turn.firstVisibleMs(), 120);
    hand.at += milliseconds(300);
    turn.markFirstVisible(QStringLiteral("Hi there"));
    turn.markComplete();
    turn.markComplete();
    EXPECT_EQ(turn.firstVisibleMs(), 120);
    EXPECT_EQ(turn.completeMs(), 420);
    EXPECT_EQ(NativeChatLatencyTurn::millisecondsBetween(std::chrono::seconds(10), std::chrono::seconds(9)), 0);
}

class ChatLatencyReport : public CompanionFixture {};

TEST_F(ChatLatencyReport, ReportsOnceWithTheMeasuredValues)
{
    signIn();
    struct Case {
        const char* name;
        bool cancelled;
        std::optional<Clock::Duration> firstAudio;
        const char* outcome;
        QJsonValue firstAudioMs;
    };
    const Case cases[] = {
        {"completed with audio", false, Clock::Duration(std::chrono::milliseconds(10'900)), "ok", 900},
        {"cancelled without audio", true, std::nullopt, "cancelled", QJsonValue::Null},
    };
    for (const Case& c : cases) {
        service().clearRequests();
        Hand hand;
        hand.at = std::chrono::seconds(10);
        NativeChatLatencyTurn turn(false, false, hand.now());
        turn.noteSession(*auth);
        ChatReply reply;
        reply.userMessageId = QStringLiteral("msg_user_1");
        turn.noteMessageID(reply);
        hand.at += milliseconds(250);
        turn.markFirstVisible(QStringLiteral("Hello"));
        hand.at += milliseconds(400);
        turn.markComplete();
        turn.outcome = NativeChatLatency::Outcome::ok;

        EXPECT_TRUE(turn.finish(client.get(), c.cancelled, firstAudioAt(c.firstAudio))) << c.name;
        EXPECT_FALSE(turn.finish(client.get(), c.cancelled)) << c.name;
        ASSERT_TRUE(service().waitForRequests(1)) << c.name;
        settle();
        const auto requests = service().requests();
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(requests.first().path, "/api/telemetry/chat-latency");
        const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
        EXPECT_EQ(body.value("message_id").toString(), QStringLiteral("msg_user_1")) << c.name;
        EXPECT_EQ(body.value("path").toString(), QStringLiteral("native_chat")) << c.name;
        EXPECT_EQ(body.value("outcome").toString(), QLatin1String(c.outcome)) << c.name;
        EXPECT_EQ(body.value("first_visible_ms").toInt(), 250) << c.name;
        EXPECT_EQ(body.value("complete_ms").toInt(), 650) << c.name;
        EXPECT_EQ(body.value("first_audio_ms"), c.firstAudioMs) << c.name;
    }
}
