#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/CompanionSessionResult.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include <QSignalSpy>

#include <QCoro/QCoroTimer>

namespace palvine::test {
namespace {

using localservice::Answer;

QByteArray detailWithZones(const QString& kit)
{
    return QStringLiteral(
               R"({"pet":{"id":"pet_mochi","name":"Mochi","personality":"playful","scene_id":"living_room",)"
               R"("state":{"affection":42,"streak_days":3,"touches_day":"2024-05-01","touches_today":2,)"
               R"("last_seen_at":"2024-05-01T08:00:00Z"},"settings":{},"created_at":"2024-04-28T09:30:00Z",)"
               R"("day_count":4,"resolved_kit":"%1"},)"
               R"("pack":{"pet":{},"hub":{"poster_url":"/p.jpg","alpha_url":"/a.png","width":10,"height":10},)"
               R"("mode":"film","interactions":[],"clips":[],"scenes":[{"id":"living_room_base",)"
               R"("room_id":"living_room","look_id":"base","width":10,"height":10,"clips":[],)"
               R"("zones":{"head":[0,0,1,1]}}]},"scenes":[],)"
               R"("state_revision":7})")
        .arg(kit)
        .toUtf8();
}

QList<TouchSample> tap()
{
    TouchSample sample;
    sample.x = 10;
    sample.y = 10;
    sample.t = 0;
    sample.phase = QStringLiteral("began");
    TouchSample end = sample;
    end.t = 0.1;
    end.phase = QStringLiteral("ended");
    return {sample, end};
}

TEST(CompanionSessionResult, DecodesEachKeyOptionallyAndRefusesWrongTypes)
{
    using Result = CompanionSession::Result;
    const Result empty = coding::decode<Result>(QByteArray("{}"));
    EXPECT_FALSE(empty.kind || empty.priority || empty.pending || empty.discovery || empty.touchState ||
                 empty.touchLine || empty.touchDiscovery);
    const Result wave = coding::decode<Result>(QByteArray(R"({"kind":"wave","extra":1})"));
    EXPECT_EQ(wave.kind.value_or(QString()), QStringLiteral("wave"));
    EXPECT_FALSE(wave.priority);
    EXPECT_FALSE(coding::decode<Result>(QByteArray(R"({"touchState":null})")).touchState);
    const Result touched = coding::decode<Result>(QByteArray(R"({"touchState":{"touch_zones_total":{}}})"));
    ASSERT_TRUE(touched.touchState);
    EXPECT_EQ(touched.touchState->kind(), JSONValue::Kind::object);
    for (const char* wrong : {R"({"priority":"high"})", "[]", R"({"kind":3})"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(coding::decode<Result>(QByteArray(wrong)), std::exception);
    }
}

class CompanionQueueTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
    }

    void open(const QString& kit = QStringLiteral("dog"))
    {
        serveStateRevisions(7);
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        Answer::json(200, detailWithZones(kit)));
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->writer());
        spinUntil([&] { return !requestsTo(QStringLiteral("/state"), "PATCH").isEmpty(); }, 2000);
        service().clearRequests();
    }

    void touchHead()
    {
        const auto touched = run(
            session->sendEngineTouch(tap(), 0.5, 0.5, QStringLiteral("press-1"), std::nullopt, QStringLiteral("hub")));
        ASSERT_FALSE(touched.error);
        ASSERT_TRUE(touched.value.value());
        ASSERT_EQ(touched.value.value()->touch->zone, QStringLiteral("head"));
        // The touch saved the affection: count only what the queue step sends.
        service().clearRequests();
    }

    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionQueueTest, QueueAnswersGiveTheNextClipAndTheWaitingOne)
{
    open();
    session->setLoadedKinds({QStringLiteral("idle"), QStringLiteral("wave")});
    const auto wave = run(session->queueStep(QStringLiteral("request"), QStringLiteral("wave"), 1));
    ASSERT_TRUE(wave.value.value());
    EXPECT_EQ(wave.value.value()->kind, QStringLiteral("wave"));
    EXPECT_EQ(wave.value.value()->priority, 1);

    ASSERT_FALSE(run(session->queueStep(QStringLiteral("started"), QStringLiteral("wave"), 1, 2000)).error);
    const auto waiting = run(session->queueStepKind(QStringLiteral("request"), QStringLiteral("sit"), 0));
    EXPECT_FALSE(waiting.value.value()) << "a clip without footage waits";
    EXPECT_EQ(session->pendingClip().value_or(QString()), QStringLiteral("sit"));

    const auto ended = run(session->queueStep(QStringLiteral("ended"), QStringLiteral("wave"), 1));
    EXPECT_FALSE(ended.value.value()) << "the waiting clip is still not loaded";
    const auto cleared = run(session->queueStep(QStringLiteral("clear"), QString(), 0));
    EXPECT_FALSE(cleared.value.value());
    EXPECT_FALSE(session->pendingClip()) << "an answer without a waiting clip clears it";
    EXPECT_TRUE(session->guideTouchCounts().isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("/state")).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("/life/events")).isEmpty());
}

TEST_F(CompanionQueueTest, ATouchLeavesItsCountsSavedAndTheDayMarked)
{
    const struct {
        const char* name;
        QString kit;
        Answer stateAnswer;
        std::optional<QString> error;
        bool dayMarked;
    } cases[] = {
        {"saved", QStringLiteral("dog"), Answer::json(200, stateAnswer(8)), std::nullopt, true},
        {"memorial", QStringLiteral("memorial"), Answer::json(200, stateAnswer(8)), std::nullopt, false},
        {"save refused", QStringLiteral("dog"), Answer::json(409, R"({"error":"stale"})"),
         NativeCopy::text(QStringLiteral("shell.your_progress_was_not_saved_reopen_the_room_to_continue"),
                          NativeCopy::locale()),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.kit);
        touchHead();
        service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"), c.stateAnswer);
        const auto step = run(session->queueStep(QStringLiteral("ended"), QStringLiteral("idle"), 0));
        ASSERT_FALSE(step.error);

        EXPECT_EQ(session->guideTouchCounts(), (QHash<QString, qint64>{{QStringLiteral("head"), 1}}));
        const auto writes = requestsTo(QStringLiteral("/state"), "PATCH");
        ASSERT_EQ(writes.size(), 1);
        const QJsonObject body = bodyOf(writes.first());
        EXPECT_EQ(body.value("touch_zones_total").toObject(), QJsonObject({{"head", 1}}));
        EXPECT_EQ(body.value("touches_today").toInt(), 1);
        EXPECT_TRUE(body.contains("expected_revision"));
        EXPECT_EQ(session->error(), c.error);
        const auto marks = requestsTo(QStringLiteral("/life/events"), "POST");
        EXPECT_EQ(marks.isEmpty(), !c.dayMarked);
        if (c.dayMarked) {
            EXPECT_EQ(bodyOf(marks.last()).value("kind").toString(), QStringLiteral("touch_day"));
        }
        const QStringList order = paths();
        if (c.dayMarked) {
            EXPECT_LT(order.indexOf(QStringLiteral("PATCH /api/native/v1/companions/pet_mochi/state")),
                      order.lastIndexOf(QStringLiteral("POST /api/native/v1/companions/pet_mochi/life/events")));
        }
    }
}

TEST_F(CompanionQueueTest, AStepOverTakenByANewOpeningIsCancelledAndAppliesNothing)
{
    // The engine's thread may answer before the call even suspends; such a run proves nothing and is
    // tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        open();
        touchHead();
        auto step = start(session->queueStep(QStringLiteral("ended"), QStringLiteral("idle"), 0));
        if (step->finished || !session->guideTouchCounts().isEmpty()) {
            spinUntil([&] { return step->finished; });
            continue;
        }
        session->close();
        ASSERT_TRUE(spinUntil([&] { return step->finished; }));
        ASSERT_TRUE(step->error);
        EXPECT_THROW(std::rethrow_exception(step->error), CancellationError);
        EXPECT_TRUE(session->guideTouchCounts().isEmpty());
        EXPECT_FALSE(session->error());
        spinUntil([] { return false; }, 200);
        EXPECT_TRUE(requestsTo(QStringLiteral("/life/events")).isEmpty());
        return;
    }
    GTEST_SKIP() << "the engine answered every call before it could be overtaken";
}

TEST_F(CompanionQueueTest, BackgroundTasksLeaveTheListWhenTheyEndAndAreCancelledTogether)
{
    open();
    QList<CancellationToken> tokens;
    bool firstEnds = false;
    session->runInBackground([&](CancellationToken token) -> QCoro::Task<void> {
        tokens.append(token);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        firstEnds = true;
    });
    session->runInBackground([&](CancellationToken token) -> QCoro::Task<void> {
        tokens.append(token);
        co_return;
    });
    EXPECT_EQ(session->backgroundTasks().size(), 1) << "a task that ends at once removes only its own entry";
    ASSERT_TRUE(spinUntil([&] { return firstEnds; }));
    spinUntil([&] { return session->backgroundTasks().isEmpty(); }, 500);
    EXPECT_TRUE(session->backgroundTasks().isEmpty());

    bool sawCancel = false;
    session->runInBackground([&](CancellationToken token) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        sawCancel = token.isCancelled();
    });
    QSignalSpy changed(session.get(), &CompanionSession::changed);
    session->cancelBackgroundTasks();
    EXPECT_TRUE(session->backgroundTasks().isEmpty());
    EXPECT_GT(changed.count(), 0);
    ASSERT_TRUE(spinUntil([&] { return sawCancel; }));
}

TEST_F(CompanionQueueTest, TheAutomaticWelcomeIsClaimedOnceAfterTheGreetingWasPresented)
{
    open();
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    Answer::json(200, R"({"visit_id":"v1","entered_at":"2024-05-01T09:10:00Z",)"
                                      R"("first_meeting_entry_at":"2024-05-01T09:10:01Z"})"));
    ASSERT_FALSE(run(session->begin()).error);
    ASSERT_TRUE(session->welcomeLine());
    NativeFirstMeeting meeting = session->meeting().value();
    meeting.greetingPresented.reset();
    session->setMeeting(meeting);
    EXPECT_FALSE(session->claimAutoWelcome());
    EXPECT_FALSE(session->welcomeAutoAttempted());
    meeting.greetingPresented = true;
    session->setMeeting(meeting);
    EXPECT_TRUE(session->claimAutoWelcome());
    EXPECT_TRUE(session->welcomeAutoAttempted());
    EXPECT_FALSE(session->claimAutoWelcome());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(CompanionQueueTest, TheChatDayIsMarkedForBondedCompanionsAndAPendingMarkIsNoticed)
{
    const struct {
        const char* name;
        QString kit;
        int eventsStatus;
        bool reopened;
        bool posted;
        bool noticed;
    } cases[] = {
        {"marked", QStringLiteral("dog"), 200, false, true, false},
        {"memorial", QStringLiteral("human_memorial"), 200, false, false, false},
        {"post failed", QStringLiteral("dog"), 500, false, true, true},
        {"post failed after a reopening", QStringLiteral("dog"), 500, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.kit);
        session->dayMarks().reset();
        service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                        Answer::json(c.eventsStatus, "{}"));
        const QUuid generation = session->generation();
        if (c.reopened)
            session->close();
        ASSERT_FALSE(run(session->markChatDay(session->detail()->pet, generation)).error);
        const auto marks = requestsTo(QStringLiteral("/life/events"), "POST");
        EXPECT_EQ(!marks.isEmpty(), c.posted);
        if (c.posted) {
            EXPECT_EQ(bodyOf(marks.last()).value("kind").toString(), QStringLiteral("chat_day"));
        }
        EXPECT_EQ(session->error(), c.noticed ? std::optional<QString>(NativeCopy::text(QStringLiteral("d.syncPending"),
                                                                                        NativeCopy::locale()))
                                              : std::nullopt);
    }
}

} // namespace
} // namespace palvine::test
