#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QSignalSpy>

namespace palvine::test {
namespace {

const QString detailRoute = QStringLiteral("/api/native/v1/companions/{id}");

QByteArray detailWithPack(const QString& id, const QString& mode)
{
    return QStringLiteral(
               R"({"pet":{"id":"%1","name":"Mochi","personality":"playful","scene_id":"living_room",)"
               R"("state":{"affection":42,"streak_days":3,"touches_day":"2024-05-01","touches_today":2,)"
               R"("last_seen_at":"2024-05-01T08:00:00Z"},"settings":{},"created_at":"2024-04-28T09:30:00Z",)"
               R"("day_count":4,"resolved_kit":"dog"},)"
               R"("pack":{"pet":{},"hub":{"poster_url":"/p.jpg","alpha_url":"/a.png","width":10,"height":10},)"
               R"("mode":"%2","scenes":[],"interactions":[],"clips":[)"
               R"({"kind":"sit","status":"ready","url":"/api/native/media/clips/sit.mp4"},)"
               R"({"kind":"idle","status":"pending","url":"/api/native/media/clips/pending.mp4"},)"
               R"({"kind":"idle","status":"ready","url":"/api/native/media/clips/idle.mp4"}]},)"
               R"("scenes":[],"state_revision":7})")
        .arg(id, mode)
        .toUtf8();
}

class CompanionSessionTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        service().clearRequests();
        video = std::make_shared<FakeCompanionPlayback>();
        session = std::make_unique<CompanionSession>(client.get(), false, video);
    }

    // Work the session hands off as it goes (disposing its engine instance) ends before the client
    // and the engine do: otherwise it waits forever, holding the script engine.
    void TearDown() override
    {
        session.reset();
        settle(100);
        CompanionFixture::TearDown();
    }

    // The opening's presence write may still be on its way when the opening returns: give it a
    // moment, so that only what follows it is counted.
    void awaitPresenceWrite()
    {
        spinUntil([&] { return !requestsTo(QStringLiteral("/state"), "PATCH").isEmpty(); }, 2000);
    }

    std::shared_ptr<FakeCompanionPlayback> video;
    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionSessionTest, ALoadReadsEverythingAndRecordsThePresenceThroughTheWriter)
{
    QSignalSpy changed(session.get(), &CompanionSession::changed);
    const QString engineBefore = session->engineID();
    const auto outcome = run(session->load(QStringLiteral("pet_mochi")));
    ASSERT_FALSE(outcome.error);

    EXPECT_FALSE(session->loading());
    EXPECT_FALSE(session->error()) << session->error().value_or(QString()).toStdString();
    ASSERT_TRUE(session->detail());
    EXPECT_EQ(session->detail()->pet.id, QStringLiteral("pet_mochi"));
    ASSERT_TRUE(session->engineState());
    EXPECT_EQ((*session->engineState())["affection"].number(), 42.0);
    EXPECT_NE(session->engineID(), engineBefore) << "every bootstrap names a new instance";
    EXPECT_EQ(session->messages().size(), 4);
    EXPECT_FALSE(session->memories().isEmpty());
    ASSERT_TRUE(session->writer());
    EXPECT_EQ(session->writer()->revision(), 8);
    EXPECT_GT(changed.count(), 0);

    const QStringList sent = paths();
    const auto at = [&](const QString& path) { return sent.indexOf(path); };
    EXPECT_LT(at(QStringLiteral("GET /api/native/v1/capabilities")),
              at(QStringLiteral("GET /api/native/v1/companions/pet_mochi")));
    EXPECT_LT(at(QStringLiteral("GET /api/native/v1/companions/pet_mochi")),
              at(QStringLiteral("PATCH /api/native/v1/companions/pet_mochi/state")));
    EXPECT_NE(at(QStringLiteral("GET /api/companions/pet_mochi/chat")), -1);
    EXPECT_NE(at(QStringLiteral("GET /api/companions/pet_mochi/memories")), -1);
    const QJsonObject presence = bodyOf(requestsTo(QStringLiteral("/state"), "PATCH").value(0));
    EXPECT_EQ(presence.value("expected_revision").toDouble(), 7.0);
    EXPECT_TRUE(presence.value("last_seen_at").toString().endsWith(QLatin1Char('Z')));
    EXPECT_TRUE(presence.value("settings").toObject().contains("tz_offset_minutes"));
}

TEST_F(CompanionSessionTest, ANewerLoadTakesOverAndTheOlderAppliesNothing)
{
    service().route("GET", QStringLiteral("/api/native/v1/companions/pet_slow"),
                    localservice::Answer::json(200, detailWithPack(QStringLiteral("pet_slow"), QStringLiteral("clips")))
                        .after(std::chrono::milliseconds(400)));
    auto older = start(session->load(QStringLiteral("pet_slow")));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/pet_slow"), "GET").isEmpty(); }));
    EXPECT_TRUE(session->loading());
    auto newer = start(session->load(QStringLiteral("pet_mochi")));
    ASSERT_TRUE(spinUntil([&] { return older->finished && newer->finished; }));

    ASSERT_TRUE(session->detail());
    EXPECT_EQ(session->detail()->pet.id, QStringLiteral("pet_mochi"));
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->loading());
    EXPECT_TRUE(requestsTo(QStringLiteral("/pet_slow/state"), "PATCH").isEmpty());
}

TEST_F(CompanionSessionTest, ACancelledLoadShowsNoErrorAndStopsLoading)
{
    service().route(
        "GET", detailRoute,
        localservice::Answer::json(200, detailWithPack(QStringLiteral("pet_mochi"), QStringLiteral("clips")))
            .after(std::chrono::milliseconds(300)));
    CancellationSource cancel;
    auto load = start(session->load(QStringLiteral("pet_mochi"), cancel.token()));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/pet_mochi"), "GET").isEmpty(); }));
    cancel.cancel();
    ASSERT_TRUE(spinUntil([&] { return load->finished; }));
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->loading());
    EXPECT_FALSE(session->engineState());
    EXPECT_TRUE(requestsTo(QStringLiteral("/state"), "PATCH").isEmpty());
}

TEST_F(CompanionSessionTest, FailuresShowTheirTextAndKeepWhatEarlierStepsApplied)
{
    struct Case {
        const char* name;
        QString path;
        localservice::Answer answer;
        bool detailStays;
    };
    const QList<Case> cases = {
        {"history refused", QStringLiteral("/api/companions/{id}/chat"),
         localservice::Answer::json(500, R"({"error":"boom"})"), true},
        {"detail connection dropped", detailRoute, localservice::Answer::closeConnection(), false},
        {"presence write conflict", QStringLiteral("/api/native/v1/companions/{id}/state"),
         localservice::Answer::json(409, R"({"error":"stale"})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionSession fresh(client.get(), false, video);
        service().route(c.path.startsWith(QLatin1String("/api/native/v1/companions/{id}/state")) ? "PATCH" : "GET",
                        c.path, c.answer);
        ASSERT_FALSE(run(fresh.load(QStringLiteral("pet_mochi"))).error);
        EXPECT_TRUE(fresh.error());
        EXPECT_FALSE(fresh.errorIsReply());
        EXPECT_FALSE(fresh.loading());
        EXPECT_EQ(fresh.detail().has_value(), c.detailStays);
        EXPECT_EQ(fresh.engineState().has_value(), c.detailStays) << "the engine stays once booted";
        // Back to the fixture answers for the next case.
        CompanionFixture::TearDown();
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        video = std::make_shared<FakeCompanionPlayback>();
    }
}

TEST_F(CompanionSessionTest, WithoutRevisionSupportThereIsNoWriterAndNoPresenceWrite)
{
    QByteArray capabilities =
        localservice::fixtureBytes(localservice::Fixtures::defaultFolder(), QStringLiteral("capabilities.json"));
    capabilities.replace("\"revision\": true", "\"revision\": false");
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                    localservice::Answer::json(200, capabilities));
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    EXPECT_FALSE(session->writer());
    EXPECT_FALSE(session->error());
    EXPECT_TRUE(requestsTo(QStringLiteral("/state"), "PATCH").isEmpty());
}

TEST_F(CompanionSessionTest, AnAutomaticSessionPlaysTheFirstReadyIdleClipWithAnAddress)
{
    CompanionSession automatic(client.get(), true, video);
    service().route(
        "GET", detailRoute,
        localservice::Answer::json(200, detailWithPack(QStringLiteral("pet_mochi"), QStringLiteral("clips"))));
    ASSERT_FALSE(run(automatic.load(QStringLiteral("pet_mochi"))).error);
    EXPECT_FALSE(automatic.error());
    ASSERT_EQ(video->plays.size(), 1);
    EXPECT_EQ(video->plays.first().kind, QStringLiteral("idle"));
    EXPECT_EQ(video->files.value(QStringLiteral("idle")), url(QStringLiteral("/api/native/media/clips/idle.mp4")));
}

TEST_F(CompanionSessionTest, MergedMessagesReplaceByIdentifierAndAppendTheRest)
{
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    const QList<ChatMessage> before = session->messages();
    ChatMessage changedFirst = before.first();
    changedFirst.content = QStringLiteral("edited");
    ChatMessage added = before.first();
    added.id = QStringLiteral("msg_new");
    session->mergeMessages({changedFirst, added});
    ASSERT_EQ(session->messages().size(), before.size() + 1);
    EXPECT_EQ(session->messages().first().content, QStringLiteral("edited"));
    EXPECT_EQ(session->messages().last().id, QStringLiteral("msg_new"));
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(CompanionSessionTest, ClosingSavesAFirstMeetingOfThreePressesThroughTheOldWriterThenRetiresIt)
{
    for (const qint64 presses : {2, 3}) {
        SCOPED_TRACE(presses);
        serveStateRevisions(7); // the fixture's detail holds revision 7
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        awaitPresenceWrite();
        const std::shared_ptr<StateWriteCoordinator> writer = session->writer();
        ASSERT_TRUE(writer);
        NativeFirstMeeting meeting;
        meeting.presses = presses;
        meeting.entryAt = QStringLiteral("2026-01-31T18:00:00Z");
        meeting.touchZones.insert(QStringLiteral("head"), 2);
        session->setMeeting(meeting);
        const QUuid generation = session->generation();
        service().clearRequests();
        session->close();
        EXPECT_FALSE(session->writer());
        EXPECT_NE(session->generation(), generation);
        EXPECT_FALSE(session->loading());
        ASSERT_TRUE(spinUntil([&] { return !writer->isActive(); }));
        const auto patches = requestsTo(QStringLiteral("/state"), "PATCH");
        if (presses < 3) {
            EXPECT_TRUE(patches.isEmpty());
            continue;
        }
        ASSERT_EQ(patches.size(), 1);
        const QJsonObject first = bodyOf(patches.first()).value("first_meeting").toObject();
        EXPECT_EQ(first.value("entry_at").toString(), QStringLiteral("2026-01-31T18:00:00Z"));
        EXPECT_EQ(first.value("touch_zones").toObject().value("head").toDouble(), 2.0);
    }
}

TEST_F(CompanionSessionTest, TheEngineAffectionIsSavedAndAFailedSaveIsShown)
{
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    awaitPresenceWrite();
    service().clearRequests();
    ASSERT_FALSE(run(session->saveEngineAffection()).error);
    const auto patches = requestsTo(QStringLiteral("/state"), "PATCH");
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(bodyOf(patches.first()).value("affection").toDouble(), 42.0);
    EXPECT_FALSE(session->error());

    service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                    localservice::Answer::json(409, "{}"));
    ASSERT_FALSE(run(session->saveEngineAffection()).error);
    EXPECT_EQ(session->error(), std::optional<QString>(NativeCopy::text(
                                    QStringLiteral("shell.your_progress_was_not_saved_reopen_the_room_to_continue"),
                                    NativeCopy::locale())));

    service().clearRequests();
    session->setEngineState(
        JSONValue(JSONValue::Object{{QStringLiteral("affection"), JSONValue(QStringLiteral("x"))}}));
    ASSERT_FALSE(run(session->saveEngineAffection()).error);
    EXPECT_TRUE(requestsTo(QStringLiteral("/state"), "PATCH").isEmpty());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(CompanionSessionTest, ADispatchedAffectionChangeIsAppliedAndSaved)
{
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    awaitPresenceWrite();
    service().clearRequests();
    const JSONValue affect(
        JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("affect"))},
                          {QStringLiteral("delta"), JSONValue(5)},
                          {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))}});
    const auto output = run(session->dispatch(affect));
    ASSERT_TRUE(output.value && *output.value);
    EXPECT_EQ((*session->engineState())["affection"].number(), 47.0);
    ASSERT_TRUE(session->engineOutput());
    const auto patches = requestsTo(QStringLiteral("/state"), "PATCH");
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(bodyOf(patches.first()).value("affection").toDouble(), 47.0);

    // Overtaken by a newer opening: an answer that arrives after the close is dropped. The engine's
    // thread may answer before the call even suspends; such a run proves nothing and is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const double before = (*session->engineState())["affection"].number();
        // The engine may answer before the call suspends (its thread can be that quick), and then the
        // answer is applied at once: such a run announces a change and is tried again. Nothing runs
        // between this check and the close, so an answer not applied yet must be dropped.
        int changes = 0;
        const auto counting = QObject::connect(session.get(), &CompanionSession::changed, [&] { ++changes; });
        auto stale = start(session->dispatch(affect));
        QObject::disconnect(counting);
        if (stale->finished || changes > 0) {
            spinUntil([&] { return stale->finished; });
            continue;
        }
        session->close();
        ASSERT_TRUE(spinUntil([&] { return stale->finished; }));
        EXPECT_FALSE(*stale->value);
        EXPECT_EQ((*session->engineState())["affection"].number(), before);
        return;
    }
    GTEST_SKIP() << "the engine answered every call before it could be overtaken";
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(CompanionSessionTest, AHistoryRefreshReplacesTheConversationOrShowsItsNotice)
{
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    session->mergeMessages({ChatMessage()});
    ASSERT_EQ(session->messages().size(), 5);
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), localservice::Answer::json(500, "{}"));
    ASSERT_FALSE(run(session->refreshHistory()).error);
    EXPECT_EQ(session->messages().size(), 5) << "a failed reload keeps the conversation";
    EXPECT_TRUE(session->historyUnavailableReason());
    service().removeRoute("GET", QStringLiteral("/api/companions/{id}/chat"));
    localservice::Fixtures::install(service(), localservice::Fixtures::defaultFolder());
    serveStateRevisions(8);
    ASSERT_FALSE(run(session->refreshHistory()).error);
    EXPECT_EQ(session->messages().size(), 4);
    EXPECT_FALSE(session->historyUnavailableReason());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(CompanionSessionTest, AnActionNeedsItsClipLoadedAndAppliesTheEnginesAnswer)
{
    service().route(
        "GET", detailRoute,
        localservice::Answer::json(200, detailWithPack(QStringLiteral("pet_mochi"), QStringLiteral("clips"))));
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    ASSERT_FALSE(session->availableActions().isEmpty()) << "the engine offers the actions of ready clips";
    const CompanionAction action = session->availableActions().first();

    const auto refused = run(session->performAction(action));
    ASSERT_TRUE(palvineErrorOf(refused.error));
    EXPECT_EQ(palvineErrorOf(refused.error)->message(), QStringLiteral("clip not loaded"));

    session->setLoadedKinds({action.requires_});
    const auto performed = run(session->performAction(action));
    ASSERT_FALSE(performed.error) << describe(performed.error);
    EXPECT_TRUE(session->engineOutput());
    EXPECT_EQ(requestsTo(QStringLiteral("/state"), "PATCH").size(), 2) << "the presence, then the affection";
}

} // namespace
} // namespace palvine::test
