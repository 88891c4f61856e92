#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

using localservice::Answer;

const QString visitRoute = QStringLiteral("/api/native/v1/companions/{id}/visits");
const QString greetingRoute = QStringLiteral("/api/companions/{id}/greeting");

QByteArray detailOfKit(const QString& kit)
{
    return QStringLiteral(
               R"({"pet":{"id":"pet_mochi","name":"Mochi","personality":"playful","scene_id":"living_room",)"
               R"("state":{"affection":42,"streak_days":3,"touches_day":"2024-05-01","touches_today":2,)"
               R"("last_seen_at":"2024-05-01T08:00:00Z"},"settings":{},"created_at":"2024-04-28T09:30:00Z",)"
               R"("day_count":4,"resolved_kit":"%1"},)"
               R"("pack":{"pet":{},"hub":{"poster_url":"/p.jpg","alpha_url":"/a.png","width":10,"height":10},)"
               R"("mode":"clips","scenes":[],"interactions":[],"clips":[)"
               R"({"kind":"idle","status":"ready","url":"/api/native/media/clips/idle.mp4"},)"
               R"({"kind":"wave","status":"Ready","url":"/api/native/media/clips/wave.mp4"},)"
               R"({"kind":"sit","status":"ready"}]},)"
               R"("scenes":[],"state_revision":7})")
        .arg(kit)
        .toUtf8();
}

const QByteArray firstVisit =
    R"({"visit_id":"visit_1","entered_at":"2024-05-01T09:10:00Z","first_meeting_entry_at":"2024-05-01T09:10:01Z"})";

class CompanionMeetingTest : public CompanionFixture {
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
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(200, detailOfKit(kit)));
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->detail());
        ASSERT_TRUE(session->writer());
        // The opening's presence write may still be on its way: count only what follows it.
        spinUntil([&] { return !requestsTo(QStringLiteral("/state"), "PATCH").isEmpty(); }, 2000);
        service().clearRequests();
    }

    void serveCapabilitiesWithout(const char* feature)
    {
        QJsonObject capabilities =
            QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("capabilities.json")))
                .object();
        QJsonObject features = capabilities.value("features").toObject();
        features.remove(QString::fromLatin1(feature));
        capabilities.insert("features", features);
        service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                        Answer::json(200, QJsonDocument(capabilities).toJson(QJsonDocument::Compact)));
        // The client keeps the capabilities it read: a new one reads these.
        session.reset();
        client = makeClient(url(QStringLiteral("/")));
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
    }

    // Waits until the welcome exchange has reloaded the conversation.
    bool welcomeEnded()
    {
        return spinUntil([&] { return !requestsTo(QStringLiteral("/chat"), "GET").isEmpty(); }, 3000);
    }

    static NativeFirstMeeting completedMeeting()
    {
        NativeFirstMeeting meeting;
        meeting.complete = true;
        meeting.presses = 3;
        meeting.entryAt = QStringLiteral("2024-05-01T09:10:01Z");
        meeting.touchZones = {{QStringLiteral("head"), 2}, {QStringLiteral("back"), 1}};
        return meeting;
    }

    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionMeetingTest, AFirstVisitStartsTheMeetingAndExchangesTheWelcomeGreeting)
{
    open();
    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    service().route("POST", greetingRoute,
                    Answer::json(200, R"({"say":"Hello at last!","receipt":null,"message_id":"msg_greet_01"})"));
    const QUuid visitID = session->visitID();
    ASSERT_FALSE(run(session->begin()).error);

    ASSERT_TRUE(session->roomVisit());
    EXPECT_EQ(session->roomVisit()->visitId, QStringLiteral("visit_1"));
    EXPECT_FALSE(session->visitNotice());
    EXPECT_FALSE(session->recordingVisit());
    ASSERT_TRUE(session->meeting()) << "the engine's first-meeting script began";
    EXPECT_EQ(session->meeting()->entryAt, QStringLiteral("2024-05-01T09:10:01Z"));
    EXPECT_TRUE(session->meeting()->active);
    EXPECT_EQ(session->meeting()->line.value_or(QString()), QStringLiteral("lines.meeting.hello"));
    ASSERT_TRUE(session->meetingExperience().day()) << "the meeting day is loaded after the visit";
    EXPECT_EQ(session->meetingExperience().day()->discovered,
              QStringList({QStringLiteral("feather"), QStringLiteral("shell")}));

    const QJsonObject visitBody = bodyOf(requestsTo(QStringLiteral("/visits"), "POST").value(0));
    EXPECT_EQ(visitBody, QJsonObject({{"client_request_id", visitID.toString(QUuid::WithoutBraces).toLower()},
                                      {"kind", "entered"},
                                      {"presented", true}}));
    const auto meetingDay = requestsTo(QStringLiteral("/meeting"), "GET").value(0);
    EXPECT_EQ(meetingDay.queryValue(QStringLiteral("loaded")), QStringLiteral("idle"))
        << "only ready clips with an address count";

    ASSERT_TRUE(welcomeEnded());
    EXPECT_EQ(session->welcomeLine().value_or(QString()),
              QStringLiteral("Good evening! I lit the little lamp for you."));
    const auto fetched = requestsTo(QStringLiteral("/greeting"), "GET").value(0);
    EXPECT_EQ(fetched.queryValue(QStringLiteral("first")), QStringLiteral("1"));
    const auto posted = requestsTo(QStringLiteral("/greeting"), "POST");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(bodyOf(posted.first()), QJsonObject({{"receipt", "rcpt_2f7d9a61"}}));
    const QStringList order = paths();
    EXPECT_LT(order.indexOf(QStringLiteral("POST /api/companions/pet_mochi/greeting")),
              order.indexOf(QStringLiteral("GET /api/companions/pet_mochi/chat")))
        << "the conversation is reloaded after the greeting was acknowledged";
    EXPECT_FALSE(session->visitNotice());
}

TEST_F(CompanionMeetingTest, TheFirstGreetingLineFitsTheKindOfCompanion)
{
    const struct {
        QString kit;
        QString kind;
    } cases[] = {
        {QStringLiteral("human_memorial"), QStringLiteral("memorial")},
        {QStringLiteral("human"), QStringLiteral("person")},
        {QStringLiteral("dog"), QStringLiteral("animal")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kit.toStdString());
        open(c.kit);
        service().route("POST", visitRoute, Answer::json(200, firstVisit));
        // A greeting without a line keeps the first greeting line.
        service().route("GET", greetingRoute, Answer::json(200, R"({"say":"","receipt":"r1","message_id":"m1"})"));
        ASSERT_FALSE(run(session->begin()).error);
        ASSERT_TRUE(welcomeEnded());
        EXPECT_EQ(session->welcomeLine().value_or(QString()),
                  NativeCopy::format(QStringLiteral("lines.greeting.first_") + c.kind,
                                     {{QStringLiteral("name"), QStringLiteral("Mochi")}}, NativeCopy::locale()));
    }
}

TEST_F(CompanionMeetingTest, VisitsWithoutAFirstMeetingOrWithoutTheFeatureStartNothing)
{
    const struct {
        const char* name;
        const char* without;
        QByteArray visit;
        bool visited;
    } cases[] = {
        {"met already", nullptr,
         localservice::fixtureBytes(localservice::Fixtures::defaultFolder(), QStringLiteral("companion/visit.json")),
         true},
        {"no entry time", nullptr, R"({"visit_id":"v2","entered_at":"2024-05-01T09:10:00Z"})", true},
        {"no room visits", "room_visits", firstVisit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.without)
            serveCapabilitiesWithout(c.without);
        open();
        service().route("POST", visitRoute, Answer::json(200, c.visit));
        ASSERT_FALSE(run(session->begin()).error);
        EXPECT_EQ(session->roomVisit().has_value(), c.visited);
        EXPECT_FALSE(session->meeting());
        EXPECT_FALSE(session->welcomeLine());
        EXPECT_EQ(requestsTo(QStringLiteral("/visits")).size(), c.visited ? 1 : 0);
        EXPECT_EQ(requestsTo(QStringLiteral("/meeting"), "GET").size(), c.visited ? 1 : 0)
            << "the meeting day follows every recorded visit";
        EXPECT_TRUE(requestsTo(QStringLiteral("/greeting")).isEmpty());
    }
}

TEST_F(CompanionMeetingTest, AVisitIsRecordedOncePerOpeningAndAFailureIsShownAndRetried)
{
    open();
    service().route("POST", visitRoute, Answer::json(500, R"({"error":"down"})").after(std::chrono::milliseconds(200)));
    auto first = start(session->begin());
    auto second = start(session->begin());
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/visits")).size(), 1) << "a visit in flight blocks a second";
    EXPECT_EQ(session->visitNotice().value_or(QString()),
              NativeCopy::text(QStringLiteral("native.visitFailed"), NativeCopy::locale()));
    EXPECT_FALSE(session->roomVisit());
    EXPECT_FALSE(session->recordingVisit());

    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    ASSERT_FALSE(run(session->begin()).error);
    EXPECT_TRUE(session->roomVisit());
    EXPECT_FALSE(session->visitNotice());
    ASSERT_TRUE(run(session->begin()).finished);
    EXPECT_EQ(requestsTo(QStringLiteral("/visits")).size(), 2) << "a recorded visit is not sent again";
}

TEST_F(CompanionMeetingTest, AReopeningDropsTheVisitAndTheWelcomeOfTheOlderOpening)
{
    open();
    service().route("POST", visitRoute, Answer::json(200, firstVisit).after(std::chrono::milliseconds(300)));
    auto visit = start(session->begin());
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/visits")).isEmpty(); }));
    open();
    ASSERT_TRUE(spinUntil([&] { return visit->finished; }));
    EXPECT_FALSE(session->roomVisit());
    EXPECT_FALSE(session->meeting());
    EXPECT_FALSE(session->welcomeLine());
    EXPECT_FALSE(session->recordingVisit());
    EXPECT_FALSE(session->visitNotice());

    // The user speaks while the greeting is on its way: the exchange stops and shows nothing.
    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    service().route("GET", greetingRoute,
                    Answer::json(200, localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                 QStringLiteral("features/greeting.json")))
                        .after(std::chrono::milliseconds(300)));
    ASSERT_FALSE(run(session->begin()).error);
    ASSERT_TRUE(session->welcomeLine());
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/greeting"), "GET").isEmpty(); }));
    ASSERT_TRUE(run(session->sendTurn(QStringLiteral("Hi!"), false)).value.value());
    spinUntil([] { return false; }, 500);
    EXPECT_FALSE(session->welcomeLine());
    EXPECT_TRUE(requestsTo(QStringLiteral("/greeting"), "POST").isEmpty());
}

TEST_F(CompanionMeetingTest, AFailedGreetingAcknowledgementIsNoticedAndKeepsTheConversation)
{
    open();
    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    service().route("GET", greetingRoute, Answer::json(500, R"({"error":"down"})"));
    service().route("POST", greetingRoute, Answer::json(500, R"({"error":"down"})"));
    const qsizetype before = session->messages().size();
    ASSERT_FALSE(run(session->begin()).error);
    ASSERT_TRUE(spinUntil([&] { return session->visitNotice().has_value(); }));
    EXPECT_EQ(*session->visitNotice(),
              NativeCopy::text(QStringLiteral("shell.reply_received_history_could_not_refresh"), NativeCopy::locale()));
    EXPECT_FALSE(bodyOf(requestsTo(QStringLiteral("/greeting"), "POST").value(0)).contains("receipt"))
        << "a failed fetch acknowledges the empty greeting";
    EXPECT_EQ(session->messages().size(), before);
    EXPECT_TRUE(requestsTo(QStringLiteral("/chat"), "GET").isEmpty());
}

TEST_F(CompanionMeetingTest, TheFirstMeetingIsSavedOnceAndAFailedSaveIsRepairedByTheNextBegin)
{
    open();
    NativeFirstMeeting incomplete = completedMeeting();
    incomplete.complete = false;
    session->setMeeting(incomplete);
    ASSERT_TRUE(run(session->recordFirstMeeting()).finished);
    EXPECT_TRUE(requestsTo(QStringLiteral("/state")).isEmpty()) << "an incomplete meeting is not saved";

    // The service moved on meanwhile: the save meets a stale revision.
    *stateRevision = 20;
    session->setMeeting(completedMeeting());
    ASSERT_TRUE(run(session->recordFirstMeeting()).finished);
    EXPECT_TRUE(session->meetingSaveFailed());
    EXPECT_FALSE(session->meetingRecorded());
    EXPECT_FALSE(session->writingMeeting());
    EXPECT_EQ(session->visitNotice().value_or(QString()),
              NativeCopy::text(QStringLiteral("native.visitFailed"), NativeCopy::locale()));
    ASSERT_TRUE(run(session->recordFirstMeeting()).finished);
    EXPECT_EQ(requestsTo(QStringLiteral("/state")).size(), 1) << "no retry until begin() repairs";

    serveDetailAtCurrentRevision();
    ASSERT_FALSE(run(session->begin()).error);
    EXPECT_TRUE(session->meetingRecorded());
    EXPECT_FALSE(session->meetingSaveFailed());
    EXPECT_FALSE(session->visitNotice());
    EXPECT_TRUE(requestsTo(QStringLiteral("/visits")).isEmpty()) << "the repair path records no visit";
    const auto writes = requestsTo(QStringLiteral("/state"), "PATCH");
    ASSERT_EQ(writes.size(), 2);
    const QJsonObject body = bodyOf(writes.last());
    EXPECT_EQ(body.value("expected_revision").toDouble(), 20.0);
    EXPECT_TRUE(body.value("settings").toObject().value("met_at").toString().endsWith(QLatin1Char('Z')));
    EXPECT_EQ(
        body.value("first_meeting").toObject(),
        QJsonObject({{"entry_at", "2024-05-01T09:10:01Z"}, {"touch_zones", QJsonObject{{"head", 2}, {"back", 1}}}}));

    ASSERT_TRUE(run(session->recordFirstMeeting()).finished);
    EXPECT_EQ(requestsTo(QStringLiteral("/state"), "PATCH").size(), 2) << "a saved meeting is never saved again";
}

TEST_F(CompanionMeetingTest, MeetingStepsNeedAnUnmetVisit)
{
    open();
    EXPECT_FALSE(run(session->meetingStep(QStringLiteral("tick"), std::nullopt)).value.value()) << "no visit, no step";

    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    ASSERT_FALSE(run(session->begin()).error);
    const auto tick = run(session->meetingStep(QStringLiteral("snapshot"), std::nullopt));
    ASSERT_TRUE(tick.value.value());
    EXPECT_EQ(tick.value.value()->entryAt, QStringLiteral("2024-05-01T09:10:01Z"));
    EXPECT_EQ(session->meeting()->presses, 0);
    ASSERT_TRUE(session->engineState());

    session->setMeeting(completedMeeting());
    ASSERT_TRUE(run(session->recordFirstMeeting()).finished);
    ASSERT_TRUE(session->meetingRecorded());
    EXPECT_FALSE(run(session->meetingStep(QStringLiteral("tick"), std::nullopt)).value.value());
    EXPECT_TRUE(session->meeting()->complete) << "a refused step leaves the meeting as it was";
}

TEST_F(CompanionMeetingTest, AnOpenedEnvelopeRecordsItsKindOnlyWhenItsReactionPlayed)
{
    open();
    service().route("POST", visitRoute, Answer::json(200, firstVisit));
    ASSERT_FALSE(run(session->begin()).error);
    NativeRareEnvelope envelope;
    envelope.id = QStringLiteral("env_pearl");
    envelope.kind = QStringLiteral("pearl");

    const struct {
        const char* name;
        bool plays;
        bool reopen;
        bool recorded;
    } cases[] = {
        {"reaction refused", false, false, false},
        {"reopened while playing", true, true, false},
        {"reaction played", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        QStringList asked;
        CompanionSession* const target = session.get();
        const bool reopen = c.reopen;
        const bool plays = c.plays;
        MeetingExperience::PlayReaction apply = [&asked, target, reopen, plays](QString kind) -> QCoro::Task<bool> {
            asked.append(kind);
            if (reopen)
                target->close();
            co_return plays;
        };
        ASSERT_FALSE(run(session->openEnvelope(envelope, apply)).error);
        EXPECT_EQ(asked, QStringList({QStringLiteral("pearl")}));
        int discovers = 0;
        for (const auto& request : requestsTo(QStringLiteral("/meeting"), "POST"))
            discovers += bodyOf(request).value("operation") == QStringLiteral("discover");
        EXPECT_EQ(discovers, c.recorded ? 1 : 0);
        EXPECT_EQ(requestsTo(QStringLiteral("/meeting"), "GET").size(), c.recorded ? 1 : 0)
            << "the day is synchronised again after a recorded kind";
        if (c.reopen) {
            open();
            service().route("POST", visitRoute, Answer::json(200, firstVisit));
            ASSERT_FALSE(run(session->begin()).error);
        }
    }
}

} // namespace
} // namespace palvine::test
