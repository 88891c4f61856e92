#include "PalvineKit/Shared/MeetingExperience.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;

const QString pet = QStringLiteral("pet_1");
const QString scene = QStringLiteral("living_room");

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

// The meeting of a signed-in local account at the local service, whose fixture day holds the kinds
// "feather" and "shell".
class MeetingExperienceTest : public test::CompanionFixture {
protected:
    MeetingExperience meeting;

    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        run(client->activateLocalAccount(QStringLiteral("user_ada")));
        ASSERT_EQ(client->localAccount(), QStringLiteral("user_ada"));
        service().clearRequests();
    }

    void answerMeeting(const QByteArray& method, Answer answer) { service().route(method, meetingPath(), answer); }

    static QString meetingPath() { return QStringLiteral("/api/native/v1/companions/{id}/meeting"); }

    qsizetype actions() { return requestsTo(QStringLiteral("/meeting"), "POST").size(); }
};

TEST_F(MeetingExperienceTest, LoadShowsTheSnapshotFirstAndKeepsItWhenTheServiceFails)
{
    run(meeting.load(*client, pet, scene, {QStringLiteral("wave")}));
    ASSERT_TRUE(meeting.day().has_value());
    EXPECT_EQ(meeting.day()->discovered, (QStringList{QStringLiteral("feather"), QStringLiteral("shell")}));
    EXPECT_FALSE(meeting.loading());
    EXPECT_FALSE(meeting.notice());
    const auto sent = requestsTo(QStringLiteral("/meeting"), "GET");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(sent.first().query).contains(QStringLiteral("loaded=wave")));

    // A fresh model of the same account: the saved day shows, the failing service leaves it there.
    MeetingExperience later;
    answerMeeting("GET", Answer::json(500, "{}"));
    run(later.load(*client, pet, scene, {}));
    ASSERT_TRUE(later.day().has_value()) << "the snapshot of today stays";
    EXPECT_EQ(later.day()->discovered.size(), 2);
    EXPECT_EQ(later.notice(), text("native.meetingUnavailable"));
    EXPECT_FALSE(later.loading());
}

TEST_F(MeetingExperienceTest, OneLoadAtATimeAndResetDropsItsAnswer)
{
    Answer slow = Answer::json(200, R"({"discovered": ["moth"], "envelopes": []})");
    slow.delay = 300ms;
    answerMeeting("GET", slow);
    MeetingExperience fresh;
    auto first = start(fresh.load(*client, pet, QStringLiteral("garden"), {}));
    ASSERT_TRUE(fresh.loading());
    const auto second = run(fresh.load(*client, pet, QStringLiteral("garden"), {}));
    EXPECT_TRUE(second.succeeded());
    EXPECT_TRUE(fresh.loading()) << "the second load returned at once";

    fresh.reset();
    EXPECT_FALSE(fresh.loading());
    ASSERT_TRUE(test::spinUntil([&] { return first->finished; }));
    EXPECT_FALSE(fresh.day().has_value()) << "a reset generation drops the late day";
    EXPECT_FALSE(fresh.loading());
    EXPECT_EQ(requestsTo(QStringLiteral("/meeting"), "GET").size(), 1);
}

TEST_F(MeetingExperienceTest, DiscoveryIsReportedOncePerKind)
{
    run(meeting.load(*client, pet, scene, {}));
    service().clearRequests();

    // Already discovered today: nothing is sent.
    run(meeting.discover(*client, pet, scene, QStringLiteral("feather")));
    EXPECT_EQ(actions(), 0);

    // A first discovery: reported once, shown as found, and put at the front of the day.
    run(meeting.discover(*client, pet, scene, QStringLiteral("comet")));
    run(meeting.discover(*client, pet, scene, QStringLiteral("comet")));
    ASSERT_EQ(actions(), 1);
    const auto body = test::bodyOf(requestsTo(QStringLiteral("/meeting"), "POST").first());
    EXPECT_EQ(body.value("operation").toString(), QStringLiteral("discover"));
    EXPECT_EQ(body.value("kind").toString(), QStringLiteral("comet"));
    EXPECT_EQ(body.value("scene").toString(), scene);
    EXPECT_FALSE(body.contains("surpriseId"));
    EXPECT_EQ(meeting.foundKind(), QStringLiteral("comet"));
    EXPECT_EQ(meeting.day()->discovered.value(0), QStringLiteral("comet"));
    meeting.clearFound();
    EXPECT_FALSE(meeting.foundKind());

    // Not the first of its kind: still added to the day, but not announced.
    answerMeeting("POST", Answer::json(200, R"({"first": false})"));
    run(meeting.discover(*client, pet, scene, QStringLiteral("acorn")));
    EXPECT_EQ(meeting.day()->discovered.value(0), QStringLiteral("acorn"));
    EXPECT_FALSE(meeting.foundKind());

    // A failed report frees the kind, so it is reported again.
    answerMeeting("POST", Answer::json(503, "{}"));
    run(meeting.discover(*client, pet, scene, QStringLiteral("pebble")));
    EXPECT_FALSE(meeting.posted().contains(QStringLiteral("pebble")));
    EXPECT_EQ(meeting.notice(), text("native.meetingUnavailable"));
    answerMeeting("POST", Answer::json(200, R"({"first": true})"));
    run(meeting.discover(*client, pet, scene, QStringLiteral("pebble")));
    EXPECT_TRUE(meeting.posted().contains(QStringLiteral("pebble")));

    // A report that fails after a reset leaves the new generation alone.
    Answer slowFailure = Answer::json(503, "{}");
    slowFailure.delay = 200ms;
    answerMeeting("POST", slowFailure);
    auto late = start(meeting.discover(*client, pet, scene, QStringLiteral("twig")));
    meeting.reset();
    ASSERT_TRUE(test::spinUntil([&] { return late->finished; }));
    EXPECT_TRUE(meeting.posted().isEmpty());
    EXPECT_FALSE(meeting.notice());
}

TEST_F(MeetingExperienceTest, OpeningAnEnvelopePlaysItsReaction)
{
    QStringList played;
    bool canPlay = true;
    const auto play = [&](QString kind) -> QCoro::Task<bool> {
        played << kind;
        co_return canPlay;
    };

    // Without a kind there is nothing to open.
    run(meeting.open(NativeRareEnvelope{QStringLiteral("env_1"), std::nullopt, false}, *client, pet, play));
    EXPECT_EQ(actions(), 0);
    EXPECT_FALSE(meeting.busy());

    run(meeting.open(NativeRareEnvelope{QStringLiteral("env_2"), QStringLiteral("feather"), false}, *client, pet,
                     play));
    ASSERT_EQ(actions(), 1);
    const auto body = test::bodyOf(requestsTo(QStringLiteral("/meeting"), "POST").first());
    EXPECT_EQ(body.value("operation").toString(), QStringLiteral("open"));
    EXPECT_EQ(body.value("surpriseId").toString(), QStringLiteral("env_2"));
    EXPECT_FALSE(body.contains("kind"));
    EXPECT_EQ(played, QStringList{QStringLiteral("feather")});
    EXPECT_FALSE(meeting.notice());
    EXPECT_FALSE(meeting.busy());

    canPlay = false;
    run(meeting.open(NativeRareEnvelope{QStringLiteral("env_3"), QStringLiteral("shell"), false}, *client, pet, play));
    EXPECT_EQ(meeting.notice(), text("native.reactionUnavailable"));

    answerMeeting("POST", Answer::json(500, "{}"));
    run(meeting.open(NativeRareEnvelope{QStringLiteral("env_4"), QStringLiteral("shell"), false}, *client, pet, play));
    EXPECT_EQ(meeting.notice(), text("native.meetingUnavailable"));
    EXPECT_EQ(played.size(), 2) << "a refused open plays nothing";
    EXPECT_FALSE(meeting.busy());
}

} // namespace
} // namespace palvine
