#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray delta(const QString& text)
{
    return line({{"type", "say_delta"}, {"text", text}});
}

QByteArray finished(const QString& say)
{
    const QJsonObject reply{{"say", say},      {"affect_delta", 0},           {"suggested_replies", QJsonArray()},
                            {"source", "llm"}, {"message_id", "msg_reply_1"}, {"user_message_id", "msg_user_1"}};
    return line({{"type", "complete"}, {"reply", reply}});
}

const QString turnsPath = QStringLiteral("/api/native/v1/companions/{id}/turns");

} // namespace

class MacChat : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_TRUE(model->detail());
        connect();
    }

    void TearDown() override
    {
        model.reset();
        CompanionFixture::TearDown();
    }

    // Records every distinct streamed text as the model announces it.
    void connect()
    {
        QObject::connect(model.get(), &MacAppModel::changed, model.get(), [this] {
            if (!model->streamingReply().isEmpty() &&
                (streamed.isEmpty() || streamed.last() != model->streamingReply()))
                streamed.append(model->streamingReply());
        });
    }

    QList<localservice::RecordedRequest> turnRequests() const
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : const_cast<MacChat*>(this)->service().requests())
            if (request.path.endsWith("/turns"))
                found.append(request);
        return found;
    }

    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<MacAppModel> model;
    QStringList streamed;
};

TEST_F(MacChat, ARepliesStreamsInOrderAndJoinsTheConversation)
{
    const qsizetype before = model->messages().size();
    service().clearRequests();
    auto sending = start(model->sendChatTurn(QStringLiteral("Hello there")));
    EXPECT_TRUE(model->sending());
    EXPECT_EQ(model->pendingText(), QStringLiteral("Hello there"));
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
    EXPECT_TRUE(sending->value.value_or(false));

    const QString say =
        QStringLiteral("Oh, you're back! I was just watching the light move across the floor. How was your day?");
    ASSERT_GE(streamed.size(), 3) << "the reply arrived in one piece";
    for (qsizetype i = 1; i < streamed.size(); ++i)
        EXPECT_TRUE(streamed.at(i).startsWith(streamed.at(i - 1))) << "text arrived out of order";
    EXPECT_EQ(streamed.last(), say);

    EXPECT_FALSE(model->sending());
    EXPECT_FALSE(model->pendingText());
    EXPECT_GT(model->messages().size(), before);
    EXPECT_TRUE(std::any_of(model->messages().cbegin(), model->messages().cend(),
                            [](const ChatMessage& message) { return message.id == QStringLiteral("msg_local_0"); }));
    EXPECT_TRUE(model->failedTurns().isEmpty());
    EXPECT_EQ(model->chat().pacer().messageID(), QStringLiteral("msg_local_0"));
    EXPECT_EQ(model->chat().pacer().pacing().bubbles.size(), 3) << "the reply is paced in three bubbles";

    const auto turns = turnRequests();
    ASSERT_EQ(turns.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(turns.first().body).object();
    EXPECT_EQ(body.value("text").toString(), QStringLiteral("Hello there"));
    EXPECT_FALSE(body.value("client_request_id").toString().isEmpty());
    EXPECT_EQ(body.value("snapshot").toObject().value("locale").toString(), NativeCopy::locale());
    // The turn's latency report and the day's chat mark follow on their own.
    const auto received = [&](const std::function<bool(const localservice::RecordedRequest&)>& wanted) {
        return spinUntil([&] {
            const auto requests = service().requests();
            return std::any_of(requests.cbegin(), requests.cend(), wanted);
        });
    };
    EXPECT_TRUE(received([](const auto& request) { return request.path == "/api/telemetry/chat-latency"; }));
    EXPECT_TRUE(received([](const auto& request) {
        return request.path.endsWith("/life/events") && request.body.contains("chat_day");
    }));
}

TEST_F(MacChat, StoppingAReplyEndsItAtOnceAndNothingMoreArrives)
{
    service().route("POST", turnsPath,
                    Answer::ndjson({line({{"type", "say_open"}}), delta("One "), delta("two "), delta("three "),
                                    finished("One two three")},
                                   std::chrono::milliseconds(150)));
    auto sending = start(model->sendChatTurn(QStringLiteral("Count for me")));
    ASSERT_TRUE(spinUntil([&] { return !model->streamingReply().isEmpty(); }));
    playback->calls.clear();
    model->stopReply();
    EXPECT_FALSE(model->sending());
    EXPECT_TRUE(model->streamingReply().isEmpty());
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking")));
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
    EXPECT_FALSE(sending->value.value_or(true));
    settle(600);
    EXPECT_TRUE(model->streamingReply().isEmpty()) << "a stopped reply went on streaming";
    EXPECT_TRUE(model->failedTurns().isEmpty()) << "a stopped reply is not a failure";
}

TEST_F(MacChat, AFailedTurnIsKeptAndItsRetrySendsTheSameRequest)
{
    service().route("POST", turnsPath, [](const localservice::RecordedRequest&) {
        Answer cut = Answer::ndjson({line({{"type", "say_open"}}), delta("I was saying ")});
        cut.cutAfterChunks = true;
        return cut;
    });
    auto failing = start(model->sendChatTurn(QStringLiteral("Tell me a story")));
    ASSERT_TRUE(spinUntil([&] { return failing->finished; }));
    EXPECT_FALSE(failing->value.value_or(true));
    ASSERT_EQ(model->failedTurns().size(), 1);
    EXPECT_EQ(model->failedTurns().first().text, QStringLiteral("Tell me a story"));
    EXPECT_TRUE(model->error());
    EXPECT_TRUE(model->errorIsReply());
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking"))) << "an unfinished reply kept speaking";
    EXPECT_TRUE(model->streamingReply().isEmpty());

    const QUuid failed = model->failedTurns().first().id;
    service().route(
        "POST", turnsPath,
        Answer::ndjson({line({{"type", "say_open"}}), delta("Once upon a time."), finished("Once upon a time.")}));
    auto retrying = start(model->retryFailedTurn(failed));
    ASSERT_TRUE(spinUntil([&] { return retrying->finished; }));
    EXPECT_TRUE(retrying->value.value_or(false)) << model->error().value_or(QString()).toStdString();
    EXPECT_TRUE(model->failedTurns().isEmpty());

    const auto turns = turnRequests();
    ASSERT_EQ(turns.size(), 2);
    const auto requestID = [](const localservice::RecordedRequest& request) {
        return QJsonDocument::fromJson(request.body).object().value("client_request_id").toString();
    };
    EXPECT_EQ(requestID(turns.at(0)), requestID(turns.at(1)));
    EXPECT_FALSE(requestID(turns.at(0)).isEmpty());
}

TEST_F(MacChat, ARefusedRetryKeepsTheFailedTurn)
{
    service().route("POST", turnsPath, Answer::json(500, R"({"error":"boom"})"));
    auto failing = start(model->sendChatTurn(QStringLiteral("Are you there?")));
    ASSERT_TRUE(spinUntil([&] { return failing->finished; }));
    ASSERT_EQ(model->failedTurns().size(), 1);
    const QUuid failed = model->failedTurns().first().id;

    service().route("POST", turnsPath,
                    Answer::ndjson({line({{"type", "say_open"}}), delta("Yes."), finished("Yes.")},
                                   std::chrono::milliseconds(100)));
    auto other = start(model->sendChatTurn(QStringLiteral("Hello?")));
    EXPECT_TRUE(model->sending());
    auto refused = start(model->retryFailedTurn(failed));
    ASSERT_TRUE(spinUntil([&] { return refused->finished; }));
    EXPECT_FALSE(refused->value.value_or(true));
    ASSERT_EQ(model->failedTurns().size(), 1) << "a refused retry lost the turn";
    EXPECT_EQ(model->failedTurns().first().id, failed);
    ASSERT_TRUE(spinUntil([&] { return other->finished; }));
}

TEST_F(MacChat, ACrisisReplyOpensTheNoticeAndASadOneMarksTheConversation)
{
    const QJsonObject reply{{"say", "lines.safety.crisis"},
                            {"feel", "sad"},
                            {"listening", true},
                            {"affect_delta", 0},
                            {"suggested_replies", QJsonArray{"Thank you"}},
                            {"source", "llm"},
                            {"message_id", "msg_reply_9"}};
    service().route("POST", turnsPath,
                    Answer::ndjson({line({{"type", "say_open"}}), line({{"type", "reply"}, {"reply", reply}}),
                                    line({{"type", "complete"}, {"reply", reply}})}));
    auto sending = start(model->sendChatTurn(QStringLiteral("I feel awful")));
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
    EXPECT_TRUE(model->chat().crisisOpen());
    EXPECT_EQ(model->chat().suggestedReplies(), QStringList{"Thank you"});
    EXPECT_TRUE(model->chat().listening());
    NativeChatBState* state = model->chat().currentChatBState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->distressed());
    EXPECT_TRUE(state->listening());
    model->chat().closeCrisis();
    EXPECT_FALSE(model->chat().crisisOpen());

    // Signing out leaves nothing of the account's conversation behind.
    ASSERT_FALSE(run(model->signOut(false)).error);
    EXPECT_EQ(model->chat().currentChatBState(), nullptr);
    EXPECT_TRUE(model->chat().suggestedReplies().isEmpty());
    EXPECT_FALSE(model->chat().pacer().messageID());
}

TEST_F(MacChat, AnEngineEventAppliesItsStateAndWritesTheNewAffection)
{
    service().clearRequests();
    const JSONValue affect(JSONValue::Object{{"type", JSONValue(QStringLiteral("affect"))},
                                             {"delta", JSONValue(5)},
                                             {"at", JSONValue(double(QDateTime::currentMSecsSinceEpoch()))}});
    const double before = (*model->engineState())["affection"].number();
    const auto answer = run(model->chat().sendEngineEvent(affect));
    ASSERT_TRUE(answer.value && *answer.value);
    const double after = (*model->engineState())["affection"].number();
    EXPECT_GT(after, before);
    QList<localservice::RecordedRequest> writes;
    for (const auto& request : service().requests())
        if (request.method == "PATCH" && request.path.endsWith("/state"))
            writes.append(request);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(writes.first().body).object().value("affection").toDouble(), after);
    EXPECT_FALSE(model->error());
}

TEST_F(MacChat, ASendMarksThatThePersonHasSpokenAndEndsTheWelcome)
{
    EXPECT_FALSE(model->hasSpoken()) << "a fresh opening starts unspoken";
    service().route(
        "POST", turnsPath,
        Answer::ndjson({line({{"type", "say_open"}}), delta("Hi."), finished("Hi.")}, std::chrono::milliseconds(100)));
    auto sending = start(model->sendChatTurn(QStringLiteral("Hi")));
    EXPECT_TRUE(model->hasSpoken());
    EXPECT_FALSE(model->welcomeLine());
    auto refused = start(model->sendChatTurn(QStringLiteral("Again")));
    ASSERT_TRUE(spinUntil([&] { return refused->finished; }));
    EXPECT_FALSE(refused->value.value_or(true)) << "a second send while one is sending went through";
    EXPECT_TRUE(model->hasSpoken());
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
    EXPECT_TRUE(model->hasSpoken()) << "the end of the turn forgot that the person spoke";
}
