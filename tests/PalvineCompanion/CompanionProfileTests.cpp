#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

using localservice::Answer;

class CompanionProfileTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        served = std::make_shared<QJsonObject>(
            QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("companion-detail.json")))
                .object());
        served->insert("media_revision", "m1");
        const auto detail = served;
        service().route(
            "GET", QStringLiteral("/api/native/v1/companions/{id}"),
            [detail](const localservice::RecordedRequest&) { return Answer::json(200, QJsonValue(*detail)); });
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->writer());
        spinUntil([&] { return !requestsTo(QStringLiteral("/state"), "PATCH").isEmpty(); }, 2000);
        service().clearRequests();
    }

    // Changes a member of the served companion summary.
    void setPet(const char* key, const QJsonValue& value)
    {
        QJsonObject pet = served->value("pet").toObject();
        pet.insert(QString::fromLatin1(key), value);
        served->insert("pet", pet);
    }

    CompanionDetail servedDetail() const
    {
        return coding::decode<CompanionDetail>(QJsonDocument(*served).toJson(), coding::wire);
    }

    // A first visit leaves a welcome line to drop.
    void greet()
    {
        service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                        Answer::json(200, R"({"visit_id":"v1","entered_at":"2024-05-01T09:10:00Z",)"
                                          R"("first_meeting_entry_at":"2024-05-01T09:10:01Z"})"));
        ASSERT_FALSE(run(session->begin()).error);
        ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/chat"), "GET").isEmpty(); }));
        ASSERT_TRUE(session->welcomeLine());
    }

    std::shared_ptr<QJsonObject> served;
    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionProfileTest, AProfileOfTheSameCompanionReachesTheEngineAndAnotherIsRefused)
{
    const QString engineID = session->engineID();
    CompanionDetail other = servedDetail();
    other.pet.resolvedKit = QStringLiteral("cat");
    const auto refused = run(session->applyProfile(other, {QStringLiteral("idle")}));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(isPalvineError(refused.error, PalvineError::Kind::invalidResponse));
    EXPECT_TRUE(session->loadedKinds().isEmpty());

    CompanionDetail calmer = servedDetail();
    calmer.pet.personality = QStringLiteral("calm");
    calmer.stateRevision = 30;
    ASSERT_FALSE(run(session->applyProfile(calmer, {QStringLiteral("idle")})).error);
    EXPECT_EQ(session->engineID(), engineID) << "the running instance is updated, not renewed";
    EXPECT_EQ(session->detail()->pet.personality, QStringLiteral("calm"));
    EXPECT_EQ(session->loadedKinds(), QSet<QString>({QStringLiteral("idle")}));
    ASSERT_TRUE(session->engineState());
    EXPECT_EQ((*session->engineState())["affection"].number(), 42.0);
    EXPECT_EQ(session->writer()->revision(), 30);
}

TEST_F(CompanionProfileTest, ARefreshKeepsTheRoomsMediaAndAnswersANewMediaRevision)
{
    const QList<JSONValue> scenes = session->detail()->scenes;
    setPet("personality", "calm");
    served->insert("scenes", QJsonArray{QJsonObject{{"id", "garden"}}});
    const auto same = run(session->refreshDetail());
    ASSERT_FALSE(same.error);
    EXPECT_FALSE(same.value.value()) << "the same media revision answers nothing";
    EXPECT_EQ(session->detail()->pet.personality, QStringLiteral("calm"));
    EXPECT_EQ(session->detail()->scenes, scenes);

    served->insert("media_revision", "m2");
    served->insert("state_revision", 8);
    const auto changed = run(session->refreshDetail());
    ASSERT_TRUE(changed.value.value());
    EXPECT_EQ(changed.value.value()->mediaRevision.value_or(QString()), QStringLiteral("m2"));
    EXPECT_EQ(session->detail()->mediaRevision.value_or(QString()), QStringLiteral("m1"));
    EXPECT_EQ(session->detail()->scenes, scenes);
    EXPECT_EQ(session->writer()->revision(), 8);
}

TEST_F(CompanionProfileTest, ANewIdentityOrNewSettingsDropTheWelcome)
{
    const struct {
        const char* name;
        const char* key;
        QJsonValue value;
        bool keepsWelcome;
    } cases[] = {
        {"personality", "personality", "calm", true},
        {"settings", "settings", QJsonObject{{"look", "winter"}}, false},
        {"identity", "identity_version", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        served->insert("state_revision", double(*stateRevision));
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        greet();
        setPet(c.key, c.value);
        ASSERT_FALSE(run(session->refreshRoomStatus()).error);
        EXPECT_FALSE(session->error()) << session->error().value_or(QString()).toStdString();
        EXPECT_EQ(session->welcomeLine().has_value(), c.keepsWelcome);
        served->insert("pet",
                       QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                          QStringLiteral("companion-detail.json")))
                           .object()
                           .value("pet"));
    }
}

TEST_F(CompanionProfileTest, RoomStatusFailuresAreShownAndAReopeningSkipsTheUpdate)
{
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(500, R"({"error":"down"})"));
    ASSERT_FALSE(run(session->refreshRoomStatus()).error);
    EXPECT_EQ(session->error().value_or(QString()),
              NativeCopy::text(QStringLiteral("r1.roomStatusFailure"), NativeCopy::locale()));

    const auto detail = served;
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                    [detail](const localservice::RecordedRequest&) {
                        return Answer::json(200, QJsonValue(*detail)).after(std::chrono::milliseconds(200));
                    });
    setPet("personality", "calm");
    auto status = start(session->refreshRoomStatus());
    session->close();
    ASSERT_TRUE(spinUntil([&] { return status->finished; }));
    EXPECT_NE(session->detail()->pet.personality, QStringLiteral("calm"));
}

TEST_F(CompanionProfileTest, AStateWriteNeedsTheWriter)
{
    const auto written = run(session->writeState({{QStringLiteral("affection"), JSONValue(50.0)}}));
    ASSERT_FALSE(written.error);
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/state"), "PATCH").value(0)).value("affection").toDouble(), 50.0);

    session->close();
    service().clearRequests();
    const auto refused = run(session->writeState({{QStringLiteral("affection"), JSONValue(51.0)}}));
    EXPECT_TRUE(isPalvineError(refused.error, PalvineError::Kind::invalidResponse));
    EXPECT_TRUE(requestsTo(QStringLiteral("/state")).isEmpty());
}

} // namespace
} // namespace palvine::test
