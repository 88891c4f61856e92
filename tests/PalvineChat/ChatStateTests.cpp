#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineChat/ChatStateFixture.h"

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

NativeChatMemory spokenMemory(const QString& id)
{
    NativeChatMemory memory;
    memory.id = id;
    memory.content = QStringLiteral("likes tea");
    memory.speaker = QStringLiteral("user");
    return memory;
}

NativeChatTopic topic(const QString& id, const QString& text)
{
    return NativeChatTopic{id, text};
}

NativeChatBCapabilities everything()
{
    return NativeChatBCapabilities{true, true, true, true, true, true, true, true};
}

} // namespace

class ChatState : public ChatStateFixture {
protected:
    void advance(milliseconds step)
    {
        clock->advance(step);
        QCoreApplication::processEvents();
    }
};

TEST_F(ChatState, AFreshStateOffersNothingAndAConfigurationStartsOver)
{
    NativeChatBState fresh(clock);
    EXPECT_FALSE(fresh.hasService());
    EXPECT_FALSE(fresh.pinsEnabled() || fresh.lengthEnabled() || fresh.pairedFeedbackEnabled() ||
                 fresh.memoriesEnabled() || fresh.topicsAllowed());
    finishTask(fresh.rate("like", reply("r1")));
    EXPECT_FALSE(fresh.busy());

    configure(everything());
    state->showNotice(NativeChatBState::Notice::cap());
    state->applyExtras({.memories = QList<NativeChatMemory>{spokenMemory("m1")}, .length = NativeReplyLength::short_},
                       clock->wallNow());
    const QUuid before = state->epoch();
    configure();
    EXPECT_NE(state->epoch(), before);
    EXPECT_FALSE(state->notice());
    EXPECT_TRUE(state->memories().isEmpty());
    EXPECT_EQ(state->length(), NativeReplyLength::normal);
}

TEST_F(ChatState, SyncSettlesEveryReplyBeforeTheUsersLatestTurn)
{
    configure(everything());
    state->applyHistory({}, std::nullopt, std::nullopt, std::nullopt);
    ChatMessage a = reply("a");
    a.versions =
        ReplyVersions{{{QStringLiteral("one"), std::nullopt}, {QStringLiteral("two"), std::nullopt}}, 0, false};
    state->applyHistory({a}, std::nullopt, std::nullopt, std::nullopt);

    state->sync({a, userLine("u"), reply("b")}, false);
    EXPECT_TRUE(state->alternates().at("a").settled());
    EXPECT_TRUE(state->settledReplies().contains("a"));
    EXPECT_FALSE(state->settledReplies().contains("b"));
    EXPECT_EQ(state->lastHistoryID(), QStringLiteral("b"));
    EXPECT_EQ(state->newestReplyID(), QStringLiteral("b"));
    EXPECT_TRUE(state->canRegenerate(reply("b")));
    EXPECT_FALSE(state->canRegenerate(a));

    state->applyTopics(ChatTopicsResponse{{ChatTopic{"t1", "m", "Walk?"}}, std::nullopt});
    ASSERT_EQ(state->topics().size(), 1);
    state->sync({a, userLine("u"), reply("b")}, true);
    EXPECT_FALSE(state->newestReplyID());
    EXPECT_TRUE(state->topics().isEmpty());

    state->sync({}, false);
    EXPECT_FALSE(state->lastHistoryID());
    EXPECT_FALSE(state->newestReplyID());
}

TEST_F(ChatState, LoadedExtrasKeepThreeShownTopicsAndLinesOnlyWhereAllowed)
{
    const QList<NativeChatTopic> five{topic("1", "One"), topic("2", "   "), topic("3", "Three"), topic("4", "Four"),
                                      topic("5", "Five")};
    const QStringList lines{"a", "b", "c", "d"};
    struct Case {
        const char* name;
        NativeChatBCapabilities capabilities;
        bool listening;
        QStringList topicIDs;
        qsizetype lineCount;
    };
    NativeChatBCapabilities noLines = everything();
    noLines.firstMeeting = false;
    const Case cases[] = {
        {"everything on", everything(), false, {"1", "3", "4"}, 3},
        {"listening", everything(), true, {}, 3},
        {"no first meeting", noLines, false, {"1", "3", "4"}, 0},
    };
    for (const Case& c : cases) {
        configure(c.capabilities);
        state->update(c.listening, std::nullopt, std::nullopt);
        state->applyExtras({.firstMeeting = lines, .topics = five}, clock->wallNow());
        QStringList ids;
        for (const NativeChatTopic& shown : state->topics())
            ids.append(shown.id);
        EXPECT_EQ(ids, c.topicIDs) << c.name;
        EXPECT_EQ(state->firstMeeting().size(), c.lineCount) << c.name;
    }
}

TEST_F(ChatState, RememberedNoticesAreAtLeastTenMinutesApartAndNeverForAMemorial)
{
    configure(everything());
    const QDateTime start = clock->wallNow();
    state->applyExtras({.newMemories = {spokenMemory("m1"), spokenMemory("m2")}}, start);
    ASSERT_TRUE(state->notice());
    EXPECT_EQ(state->notice()->memoryIDs, (QStringList{"m1", "m2"}));
    state->dismissNotice();

    state->applyExtras({.newMemories = {spokenMemory("m3")}}, start.addSecs(599));
    EXPECT_FALSE(state->notice());
    EXPECT_EQ(state->memories().size(), 3);
    state->applyExtras({.newMemories = {spokenMemory("m3"), spokenMemory("m4")}}, start.addSecs(600));
    ASSERT_TRUE(state->notice());
    EXPECT_EQ(state->memories().size(), 4) << "a known memory is not appended again";

    configure(everything(), true);
    state->applyExtras({.newMemories = {spokenMemory("m5")}}, start.addSecs(5000));
    EXPECT_FALSE(state->notice());
}

TEST_F(ChatState, TheRunnerTurnsFailuresIntoOneLineANoticeOrAnUnavailableFeature)
{
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QString> failureKey;
        bool capNotice;
        bool topicsOff;
    };
    const Case cases[] = {
        {"not found", Answer::json(404, R"({"error":"nope"})"), std::nullopt, false, true},
        {"pinned full", Answer::json(409, R"({"error":"memory_pinned_full"})"), std::nullopt, true, false},
        {"busy", Answer::json(409, R"({"error":"reply_busy"})"), QStringLiteral("chatb.replyBusy"), false, false},
        {"plain", Answer::json(500, "oops"), QStringLiteral("chatb.failed"), false, false},
    };
    for (const Case& c : cases) {
        service().route("POST", QStringLiteral("/api/companions/{id}/chat/topics"), c.answer);
        configure(everything());
        state->applyTopics(ChatTopicsResponse{{ChatTopic{"t1", "m", "Walk?"}}, std::nullopt});
        finishTask(state->skipTopics());
        EXPECT_FALSE(state->busy()) << c.name;
        const std::optional<QString> expected =
            c.failureKey ? std::optional<QString>(NativeCopy::text(*c.failureKey, NativeCopy::locale())) : std::nullopt;
        EXPECT_EQ(state->failure(), expected) << c.name;
        EXPECT_EQ(state->notice() == NativeChatBState::Notice::cap(), c.capNotice) << c.name;
        EXPECT_EQ(state->unavailable().contains(NativeChatBState::Feature::topics), c.topicsOff) << c.name;
        EXPECT_EQ(state->topics().isEmpty(), c.topicsOff) << c.name;
    }
}

TEST_F(ChatState, OneOperationAtATimeAndNothingFromAnEarlierConfiguration)
{
    service().route("PATCH", QStringLiteral("/api/companions/{id}/state"), [](const localservice::RecordedRequest&) {
        Answer slow = Answer::json(500, "late");
        slow.delay = milliseconds(300);
        return slow;
    });
    configure(everything());
    auto first = startDriving(state->setLength(NativeReplyLength::short_));
    EXPECT_TRUE(state->busy());
    finishTask(state->skipTopics());
    EXPECT_TRUE(state->busy());
    EXPECT_FALSE(state->failure());

    configure(everything());
    EXPECT_FALSE(state->busy());
    ASSERT_TRUE(spinUntil([&] { return first->finished; }));
    EXPECT_FALSE(state->failure()) << "a failure of the earlier configuration was shown";
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(requestsTo("/chat/topics").size(), 0);
}

TEST_F(ChatState, ANewerNoticeKeepsItsFullFourSeconds)
{
    configure(everything());
    state->showNotice(NativeChatBState::Notice::cap());
    advance(milliseconds(1000));
    state->showNotice(NativeChatBState::Notice::pinned("r1"));
    advance(milliseconds(3500));
    EXPECT_EQ(state->notice(), NativeChatBState::Notice::pinned("r1"));
    advance(milliseconds(500));
    EXPECT_FALSE(state->notice());
}

TEST_F(ChatState, PinsAReplyAndUnpinsItAgain)
{
    configure(everything());
    const ChatMessage pinnedReply = reply("msg_8f2c41");
    finishTask(state->togglePin(pinnedReply));
    ASSERT_EQ(requestsTo("/memories/pin").size(), 1);
    EXPECT_EQ(state->notice(), NativeChatBState::Notice::pinned("msg_8f2c41"));
    EXPECT_EQ(state->pinnedIDs().at("msg_8f2c41"), QStringLiteral("mem_3b91d0"));
    EXPECT_TRUE(state->isPinned("msg_8f2c41"));
    EXPECT_TRUE(state->capabilities().memories);

    service().route("DELETE", QStringLiteral("/api/companions/{id}/memories/{memory}"), Answer::noContent());
    finishTask(state->togglePin(pinnedReply));
    EXPECT_EQ(requestsTo("/memories/mem_3b91d0").size(), 1);
    EXPECT_FALSE(state->isPinned("msg_8f2c41"));
    EXPECT_TRUE(state->removedMemoryIDs().contains("mem_3b91d0"));
    EXPECT_FALSE(state->notice());
}

TEST_F(ChatState, TwentyPinnedMemoriesStopANewPinOnTheDevice)
{
    configure(everything());
    QList<NativeChatMemory> pinned;
    for (int i = 0; i < 20; ++i) {
        NativeChatMemory memory = spokenMemory(QStringLiteral("m%1").arg(i));
        memory.pinnedMessageID = QStringLiteral("r%1").arg(i);
        pinned.append(memory);
    }
    state->applyExtras({.memories = pinned}, clock->wallNow());
    finishTask(state->togglePin(reply("new")));
    EXPECT_EQ(state->notice(), NativeChatBState::Notice::cap());
    EXPECT_TRUE(requestsTo("/memories/pin").isEmpty());
}

TEST_F(ChatState, ANewVersionReachesTheOwnerAndAFailedOneIsMarked)
{
    configure(everything());
    const ChatMessage newest = reply("msg_8f2c41");
    state->sync({userLine("u"), newest}, false);
    finishTask(state->regenerate(newest));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().id, QStringLiteral("msg_8f2c41"));
    EXPECT_EQ(handed.first().content, QStringLiteral("Welcome home! I saved you the warm spot by the window."));
    EXPECT_EQ(state->alternates().at("msg_8f2c41").versions().size(), 2);
    EXPECT_EQ(state->displayText(newest), handed.first().content);
    EXPECT_FALSE(state->replacing());
    EXPECT_FALSE(state->marks().contains("msg_8f2c41")) << "the selected version has no mark";

    service().route("POST", QStringLiteral("/api/companions/{id}/chat/regenerate"),
                    Answer::json(409, R"({"error":"reply_versions_full"})"));
    finishTask(state->regenerate(newest));
    EXPECT_EQ(state->failedAlternate(), QStringLiteral("msg_8f2c41"));
    EXPECT_EQ(state->failure(), NativeCopy::text("chatb.maxVersions", NativeCopy::locale()));
}

TEST_F(ChatState, MarksAskForAReasonAndATooLongReplyOffersShorterOnes)
{
    configure(everything());
    const ChatMessage answer = reply("r1");
    finishTask(state->rate("like", answer));
    EXPECT_EQ(state->feedbackMark(answer)->value, QStringLiteral("like"));
    EXPECT_EQ(state->asking(), QStringLiteral("r1"));

    ChatMessage marked = answer;
    marked.feedback = ChatFeedbackMark{QStringLiteral("like"), std::nullopt};
    finishTask(state->rate("like", marked));
    EXPECT_FALSE(state->feedbackMark(marked)) << "the service cleared the mark the message still carries";
    EXPECT_FALSE(state->asking());

    finishTask(state->rate("dislike", answer));
    finishTask(state->giveReason("too_long", answer));
    EXPECT_EQ(state->feedbackMark(answer), (ChatFeedbackMark{"dislike", QStringLiteral("too_long")}));
    EXPECT_FALSE(state->asking());
    EXPECT_EQ(state->thanking(), QStringLiteral("r1"));
    EXPECT_EQ(state->suggestShorter(), QStringLiteral("r1"));
    advance(milliseconds(2000));
    EXPECT_FALSE(state->thanking());

    finishTask(state->setLength(NativeReplyLength::short_));
    EXPECT_EQ(state->length(), NativeReplyLength::short_);
    EXPECT_FALSE(state->suggestShorter());
}

TEST_F(ChatState, HistorySwitchesOnWhatTheConversationShows)
{
    configure();
    CompanionMemory loose;
    loose.id = QStringLiteral("mem_1");
    loose.content = QStringLiteral("tea");
    state->applyHistory({}, QList<CompanionMemory>{loose}, std::nullopt, std::nullopt);
    EXPECT_EQ(state->memories().size(), 1);
    EXPECT_FALSE(state->capabilities().memories || state->capabilities().pins);
    loose.pinned = false;
    state->applyHistory({}, QList<CompanionMemory>{loose}, std::nullopt, std::nullopt);
    EXPECT_TRUE(state->capabilities().memories && state->capabilities().pins);

    for (const char* settings : {R"({"reply_length":"SHORT"})", R"({"reply_length":1})", "{}"}) {
        state->applyHistory({}, std::nullopt, JSONValue::decode(settings), std::nullopt);
        EXPECT_EQ(state->length(), NativeReplyLength::normal) << settings;
    }
    state->applyHistory({}, std::nullopt, JSONValue::decode(R"({"reply_length":"short"})"), std::nullopt);
    EXPECT_EQ(state->length(), NativeReplyLength::short_);
    EXPECT_TRUE(state->capabilities().replyLength);

    ChatMessage drew = reply("r1", QStringLiteral("I remember. You like tea! Shall I make some?"));
    drew.memorySource = MemorySource{QStringLiteral("mem_9"), QStringLiteral("likes tea"), QStringLiteral("make some")};
    drew.feedback = ChatFeedbackMark{QStringLiteral("dislike"), QStringLiteral("too_long")};
    state->applyHistory({drew}, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(state->memoryUses().at("r1").bubbleIndex, 2);
    EXPECT_TRUE(state->capabilities().pairedFeedback);

    ChatReply remembered;
    remembered.remembered = ChatRemembered{QStringLiteral("mem_new"), QStringLiteral("has a cat")};
    state->applyHistory({}, std::nullopt, std::nullopt, remembered);
    EXPECT_EQ(state->notice(), NativeChatBState::Notice::remembered({"mem_new"}));
    state->dismissNotice();
    state->applyHistory({}, std::nullopt, std::nullopt, remembered);
    EXPECT_FALSE(state->notice()) << "a remembered memory is announced once";
}

TEST_F(ChatState, WatchingTopicsOpensChecksAndRestsWhileListening)
{
    configure(everything());
    CancellationSource watching;
    auto loop = startDriving(state->watchTopics(watching.token()));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    EXPECT_TRUE(state->topicsOpened());
    EXPECT_EQ(state->topics().size(), 2);
    auto actions = [&] {
        QStringList seen;
        for (const auto& request : requestsTo("/chat/topics"))
            seen.append(QJsonDocument::fromJson(request.body).object().value("action").toString());
        return seen;
    };
    EXPECT_EQ(actions(), (QStringList{"open", "check"}));

    state->update(true, std::nullopt, std::nullopt);
    advance(seconds(60));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() == 1; }));
    EXPECT_EQ(actions().size(), 2);
    state->update(false, std::nullopt, std::nullopt);
    advance(seconds(60));
    ASSERT_TRUE(spinUntil([&] { return actions().size() == 3; }));

    watching.cancel();
    ASSERT_TRUE(spinUntil([&] { return loop->finished; }));
    EXPECT_FALSE(state->failure());
}

TEST_F(ChatState, ACallEndedRightAfterItsStartEndsWithTheStartsIdentifier)
{
    configure();
    state->startCall(QStringLiteral("bedtime"));
    state->startCall(std::nullopt);
    finishTask(state->endCall());
    const auto calls = requestsTo("/chat/call");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(compact(calls.at(0).body), compact(R"({"action":"start","mode":"bedtime"})"));
    EXPECT_EQ(compact(calls.at(1).body), compact(R"({"action":"end","call_id":"call_5d02e7"})"));
    EXPECT_TRUE(state->capabilities().callFollowUp);
    EXPECT_EQ(handed.size(), 1);
    EXPECT_FALSE(state->endingCall());
    EXPECT_FALSE(state->callID());

    service().route("POST", QStringLiteral("/api/companions/{id}/chat/call"), Answer::json(404, "{}"));
    configure();
    state->startCall(std::nullopt);
    EXPECT_FALSE(run(state->callStarted()).value.value_or(true));
    EXPECT_TRUE(state->unavailable().contains(NativeChatBState::Feature::callFollowUp));
    finishTask(state->endCall());
    EXPECT_FALSE(state->hasCallStart());
    service().clearRequests();
    state->startCall(std::nullopt);
    EXPECT_FALSE(state->hasCallStart()) << "call follow-ups stay off until the next configuration";
}
