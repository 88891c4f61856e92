#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>

namespace palvine::test {
namespace {

using localservice::Answer;

QByteArray detailOfKit(const QString& kit)
{
    return QStringLiteral(
               R"({"pet":{"id":"pet_mochi","name":"Mochi","personality":"playful","scene_id":"living_room",)"
               R"("state":{"affection":42,"streak_days":3,"touches_day":"2024-05-01","touches_today":2,)"
               R"("last_seen_at":"2024-05-01T08:00:00Z"},)"
               R"("settings":{"look":{"outfit":"raincoat"}},"created_at":"2024-04-28T09:30:00Z",)"
               R"("day_count":4,"resolved_kit":"%1"},)"
               R"("pack":{"pet":{},"hub":{"poster_url":"/p.jpg","alpha_url":"/a.png","width":10,"height":10},)"
               R"("mode":"clips","scenes":[],"interactions":[],"clips":[)"
               R"({"kind":"idle","status":"ready","url":"/api/native/media/clips/idle.mp4"}]},)"
               R"("scenes":[],"state_revision":7})")
        .arg(kit)
        .toUtf8();
}

// The session on the local service, its stage a fake that records what it is asked (no video here).
class CompanionSessionLinesTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        voice = std::make_unique<TestVoice>(clock);
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>(),
                                                     voice->player, clock);
    }

    // Opens the companion on its first visit: the meeting begins and the welcome line is composed.
    void openFirstMeeting(const QString& kit = QStringLiteral("dog"))
    {
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(200, detailOfKit(kit)));
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->detail());
        service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                        Answer::json(200, R"({"visit_id":"visit_1","entered_at":"2024-05-01T09:10:00Z",)"
                                          R"("first_meeting_entry_at":"2024-05-01T09:10:01Z"})"));
        service().route("GET", QStringLiteral("/api/companions/{id}/greeting"),
                        Answer::json(200, R"({"say":"","receipt":"r1","message_id":"m1"})"));
        ASSERT_FALSE(run(session->begin()).error);
        ASSERT_TRUE(session->welcomeLine());
        spinUntil([&] { return session->backgroundTasks().isEmpty(); }, 2000);
        // The welcome exchange ends by reloading the conversation after its greeting post.
        ASSERT_TRUE(spinUntil([&] {
            const QStringList order = paths();
            const qsizetype posted = order.lastIndexOf(QStringLiteral("POST /api/companions/pet_mochi/greeting"));
            return posted >= 0 && order.indexOf(QStringLiteral("GET /api/companions/pet_mochi/chat"), posted) > posted;
        }));
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<TestVoice> voice;
    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionSessionLinesTest, TheEnginesLinesReachTheRoomOnlyForTheCurrentOpening)
{
    openFirstMeeting();
    EXPECT_EQ(session->roomLines().text(),
              NativeCopy::text(QStringLiteral("space.lines.meeting.hello"), NativeCopy::locale()))
        << "the first meeting's hello shows in the room";

    const CompanionDetail detail = *session->detail();
    session->deliverLine(QUuid::createUuid(), QStringLiteral("lines.idle.lonely.1"), detail);
    session->deliverTouchLine(QUuid::createUuid(), QStringLiteral("lines.idle.lonely.1"), detail);
    EXPECT_EQ(session->roomLines().key(), QStringLiteral("lines.meeting.hello")) << "an older opening's line";

    session->deliverTouchLine(session->generation(), QStringLiteral("lines.touch.head.1"), detail);
    ASSERT_TRUE(spinUntil([&] { return session->backgroundTasks().isEmpty(); }));
    EXPECT_EQ(session->roomLines().text(),
              NativeCopy::text(QStringLiteral("space.lines.touch.head.1"), NativeCopy::locale()));
}

TEST_F(CompanionSessionLinesTest, TheShownGreetingJoinsTheConversationBeforeItIsReloaded)
{
    // The service's conversation cannot be read: what the merge wrote stays to be seen.
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(500, "{}"));
    openFirstMeeting(QStringLiteral("human"));
    const QList<ChatMessage> before = session->messages();
    service().clearRequests();
    ASSERT_FALSE(run(session->mergeShownGreeting()).error);
    EXPECT_EQ(session->messages().size(), before.size()) << "no greeting shown: nothing added";
    EXPECT_EQ(requestsTo(QStringLiteral("/chat"), "GET").size(), 1) << "the conversation is reloaded all the same";

    ASSERT_TRUE(run(session->roomLines().greet(client.get(), QStringLiteral("pet_mochi"),
                                               QDateTime(QDate(2026, 12, 18), QTime(10, 0))))
                    .value.value_or(false));
    ASSERT_FALSE(run(session->mergeShownGreeting()).error);
    ASSERT_FALSE(session->messages().isEmpty());
    EXPECT_EQ(session->messages().last().id, QStringLiteral("greet_2026_12_18"));
    EXPECT_EQ(session->messages().last().content, QStringLiteral("Good morning! I kept the kettle warm for you."));
}

TEST_F(CompanionSessionLinesTest, TheWelcomeVoiceSpeaksTheLineOnceAndWarnsTheWriter)
{
    openFirstMeeting();
    service().clearRequests();
    int presented = 0;
    const auto presenter = [&presented]() -> QCoro::Task<bool> {
        ++presented;
        co_return true;
    };
    session->playWelcomeVoice(presenter);
    ASSERT_TRUE(spinUntil([&] { return session->welcomeVoice().finished(); }));
    EXPECT_EQ(presented, 1);
    const auto asked = requestsTo(QStringLiteral("/meeting/voice"), "POST");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(bodyOf(asked.first()).value("text").toString(), *session->welcomeLine());
    EXPECT_FALSE(session->welcomeVoice().notice());

    // The scene and look may have moved on the service meanwhile: the next write checks them first.
    service().clearRequests();
    const JSONValue::Object patch{{QStringLiteral("affection"), JSONValue(43)}};
    run(session->writeState(patch));
    const QStringList order = paths();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), QStringLiteral("GET /api/native/v1/companions/pet_mochi"));

    session->playWelcomeVoice(presenter);
    settle(50);
    EXPECT_EQ(presented, 1) << "played once";
}

TEST_F(CompanionSessionLinesTest, NoWelcomeVoiceWithoutTheMeetingExperience)
{
    QJsonObject capabilities =
        QJsonDocument::fromJson(
            localservice::fixtureBytes(localservice::Fixtures::defaultFolder(), QStringLiteral("capabilities.json")))
            .object();
    QJsonObject features = capabilities.value("features").toObject();
    features.insert("meeting_experience", false);
    capabilities.insert("features", features);
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"), Answer::json(200, QJsonValue(capabilities)));
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                    Answer::json(200, detailOfKit(QStringLiteral("dog"))));
    ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
    service().clearRequests();
    session->playWelcomeVoice([]() -> QCoro::Task<bool> { co_return true; });
    settle(50);
    EXPECT_FALSE(session->welcomeVoice().busy());
    EXPECT_TRUE(requestsTo(QStringLiteral("/meeting/voice")).isEmpty());
}

} // namespace
} // namespace palvine::test
