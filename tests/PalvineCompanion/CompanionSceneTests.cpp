#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

using localservice::Answer;

QJsonObject scene(const char* id, const char* room, const char* look)
{
    return QJsonObject{{"id", id},
                       {"room_id", room},
                       {"look_id", look},
                       {"width", 10},
                       {"height", 10},
                       {"clips", QJsonArray()},
                       {"zones", QJsonObject{{"head", QJsonArray{0, 0, 1, 1}}}}};
}

// The companion as the service presents it; tests change members before it is fetched.
struct ServedCompanion {
    QString room = QStringLiteral("living_room");
    QJsonValue settings = QJsonObject();
    std::optional<qint64> revision = 7;

    QJsonObject detail() const
    {
        const QJsonObject pet{{"id", "pet_mochi"},
                              {"name", "Mochi"},
                              {"personality", "playful"},
                              {"scene_id", room},
                              {"state", QJsonObject{{"affection", 42},
                                                    {"streak_days", 3},
                                                    {"touches_day", "2024-05-01"},
                                                    {"touches_today", 2},
                                                    {"last_seen_at", "2024-05-01T08:00:00Z"}}},
                              {"settings", settings},
                              {"created_at", "2024-04-28T09:30:00Z"},
                              {"day_count", 4},
                              {"resolved_kit", "dog"}};
        const QJsonArray scenes{scene("living_room_base", "living_room", "base"),
                                scene("living_room_winter", "living_room", "winter"),
                                scene("living_room_winter_2", "living_room", "winter"),
                                scene("garden_base", "garden", "base"), scene("garden_winter", "garden", "winter")};
        const QJsonObject pack{
            {"pet", QJsonObject()},
            {"hub", QJsonObject{{"poster_url", "/p.jpg"}, {"alpha_url", "/a.png"}, {"width", 10}, {"height", 10}}},
            {"mode", "film"},
            {"interactions", QJsonArray()},
            {"clips", QJsonArray()},
            {"scenes", scenes}};
        QJsonObject detail{{"pet", pet}, {"pack", pack}, {"scenes", QJsonArray()}};
        if (revision)
            detail.insert("state_revision", double(*revision));
        return detail;
    }
};

class CompanionSceneTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        serveStateRevisions(7);
        served = std::make_shared<ServedCompanion>();
        serveDetail();
        session = std::make_unique<CompanionSession>(client.get(), false, std::make_shared<FakeCompanionPlayback>());
        ASSERT_FALSE(run(session->load(QStringLiteral("pet_mochi"))).error);
        ASSERT_TRUE(session->writer()) << session->error().value_or(QString()).toStdString();
        spinUntil([&] { return !requestsTo(QStringLiteral("/state"), "PATCH").isEmpty(); }, 2000);
        service().clearRequests();
    }

    void serveDetail(std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        const auto companion = served;
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [companion, delay](const localservice::RecordedRequest&) {
                            return Answer::json(200, QJsonValue(companion->detail())).after(delay);
                        });
    }

    static bool refused(const std::exception_ptr& error)
    {
        return isPalvineError(error, PalvineError::Kind::invalidResponse);
    }

    static bool cancelled(const std::exception_ptr& error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const CancellationError&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    std::shared_ptr<ServedCompanion> served;
    std::unique_ptr<CompanionSession> session;
};

TEST_F(CompanionSceneTest, ASceneChangeTakesOverTheCompanionWithANewWriterAndEngine)
{
    const auto oldWriter = session->writer();
    session->setLoadedKinds({QStringLiteral("idle")});
    served->room = QStringLiteral("garden");

    const auto wrongCase = run(session->changeScene(QStringLiteral("Garden_base")));
    EXPECT_TRUE(refused(wrongCase.error));
    EXPECT_EQ(session->detail()->pet.sceneId, QStringLiteral("living_room"));
    EXPECT_EQ(session->writer(), oldWriter);
    EXPECT_TRUE(oldWriter->isActive());

    const QString engineBefore = session->engineID();
    served->revision = 12;
    const auto changed = run(session->changeScene(QStringLiteral("garden_base")));
    ASSERT_FALSE(changed.error);
    EXPECT_EQ(changed.value->pet.sceneId, QStringLiteral("garden"));
    EXPECT_EQ(session->detail()->pet.sceneId, QStringLiteral("garden"));
    EXPECT_FALSE(oldWriter->isActive());
    ASSERT_TRUE(session->writer());
    EXPECT_EQ(session->writer()->revision(), 12);
    EXPECT_NE(session->engineID(), engineBefore) << "a fresh engine instance for the new scene";
    EXPECT_TRUE(session->loadedKinds().isEmpty());

    served->revision.reset();
    served->room = QStringLiteral("living_room");
    ASSERT_FALSE(run(session->changeScene(QStringLiteral("living_room_base"))).error);
    EXPECT_FALSE(session->writer()) << "a detail without a revision leaves no writer";
}

TEST_F(CompanionSceneTest, ASceneChangeOvertakenByAClosingIsCancelled)
{
    serveDetail(std::chrono::milliseconds(200));
    served->room = QStringLiteral("garden");
    auto change = start(session->changeScene(QStringLiteral("garden_base")));
    session->close();
    ASSERT_TRUE(spinUntil([&] { return change->finished; }));
    EXPECT_TRUE(cancelled(change->error));
    EXPECT_EQ(session->detail()->pet.sceneId, QStringLiteral("living_room"));

    session->close();
    const auto refusedWithoutDetail =
        run(CompanionSession(client.get(), false, nullptr).changeScene(QStringLiteral("garden_base")));
    EXPECT_TRUE(refused(refusedWithoutDetail.error));
}

TEST_F(CompanionSceneTest, ALookIsFoundInTheShownRoomOnlyWhileTheCompanionStaysThere)
{
    const struct {
        const char* name;
        QString look;
        std::optional<QString> room;
        QJsonValue settings;
        QString presentedRoom;
        std::optional<QString> found;
    } cases[] = {
        {"own room, first match", QStringLiteral("winter"), std::nullopt, QJsonObject(), QStringLiteral("living_room"),
         QStringLiteral("living_room_winter")},
        {"another room", QStringLiteral("winter"), QStringLiteral("garden"), QJsonObject{{"trip", QJsonValue()}},
         QStringLiteral("living_room"), QStringLiteral("garden_winter")},
        {"no such look", QStringLiteral("autumn"), std::nullopt, QJsonObject(), QStringLiteral("living_room"),
         std::nullopt},
        {"on a trip", QStringLiteral("winter"), std::nullopt, QJsonObject{{"trip", false}},
         QStringLiteral("living_room"), std::nullopt},
        {"trip object", QStringLiteral("winter"), std::nullopt, QJsonObject{{"trip", QJsonObject()}},
         QStringLiteral("living_room"), std::nullopt},
        {"presented elsewhere", QStringLiteral("winter"), std::nullopt, QJsonObject(), QStringLiteral("garden"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        served->settings = c.settings;
        served->room = c.presentedRoom;
        served->revision = 7;
        const auto writer = session->writer();
        const auto lookup = run(session->lookScene(c.look, c.room));
        if (c.found) {
            ASSERT_FALSE(lookup.error);
            EXPECT_EQ(lookup.value->id, *c.found);
            EXPECT_EQ(session->detail()->pet.settings,
                      JSONValue::decode(QJsonDocument(c.settings.toObject()).toJson()));
        } else {
            EXPECT_TRUE(refused(lookup.error));
        }
        EXPECT_EQ(session->writer(), writer);
    }
}

TEST_F(CompanionSceneTest, ALookupResetsTheWriterToTheFetchedRevisionAndRefusesAClosedSession)
{
    served->revision = 15;
    ASSERT_FALSE(run(session->lookScene(QStringLiteral("winter"))).error);
    EXPECT_EQ(session->writer()->revision(), 15);
    served->revision.reset();
    ASSERT_FALSE(run(session->lookScene(QStringLiteral("winter"))).error);
    EXPECT_EQ(session->writer()->revision(), 15) << "no revision, no reset";

    serveDetail(std::chrono::milliseconds(200));
    auto lookup = start(session->lookScene(QStringLiteral("winter")));
    session->close();
    ASSERT_TRUE(spinUntil([&] { return lookup->finished; }));
    EXPECT_TRUE(refused(lookup->error)) << "a lookup that lost its session is refused, not cancelled";
}

TEST_F(CompanionSceneTest, TheStageIsIdleForASwapOnlyWhenNothingIsBusyAndNoOneInteractedLately)
{
    ASSERT_TRUE(session->engineState());
    // The companion was last seen long ago.
    EXPECT_EQ((*session->engineState())["lastInteractAt"].kind(), JSONValue::Kind::number);
    EXPECT_TRUE(run(session->stageIdleForSwap(false, false)).value.value());
    EXPECT_FALSE(run(session->stageIdleForSwap(true, false)).value.value());
    EXPECT_FALSE(run(session->stageIdleForSwap(false, true)).value.value());

    const JSONValue interact(
        JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("interact"))},
                          {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))}});
    ASSERT_TRUE(run(session->dispatch(interact)).value.value());
    EXPECT_EQ((*session->engineState())["lastInteractAt"].kind(), JSONValue::Kind::number);
    EXPECT_FALSE(run(session->stageIdleForSwap(false, false)).value.value()) << "an interaction just now";
}

TEST_F(CompanionSceneTest, AMeetingTickSavesTheMeetingOnceItIsComplete)
{
    EXPECT_FALSE(run(session->meetingTick()).value.value()) << "no first meeting under way";

    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    Answer::json(200, R"({"visit_id":"v1","entered_at":"2024-05-01T09:10:00Z",)"
                                      R"("first_meeting_entry_at":"2024-05-01T09:10:01Z"})"));
    ASSERT_FALSE(run(session->begin()).error);
    ASSERT_TRUE(session->meeting());
    ASSERT_FALSE(run(session->meetingTick()).error);
    EXPECT_FALSE(session->meeting()->complete);
    EXPECT_FALSE(session->meetingRecorded());

    TouchSample down;
    down.phase = QStringLiteral("began");
    TouchSample up = down;
    up.t = 0.1;
    up.phase = QStringLiteral("ended");
    for (int press = 0; press < 3; ++press) {
        const auto touched = run(session->sendEngineTouch({down, up}, 0.5, 0.5, QStringLiteral("p%1").arg(press),
                                                          std::nullopt, QStringLiteral("hub")));
        ASSERT_FALSE(touched.error);
    }
    service().clearRequests();
    ASSERT_FALSE(run(session->meetingTick()).error);
    ASSERT_TRUE(session->meeting()->complete);
    EXPECT_TRUE(session->meetingRecorded());
    const auto writes = requestsTo(QStringLiteral("/state"), "PATCH");
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(bodyOf(writes.first()).value("first_meeting").toObject().value("touch_zones").toObject(),
              QJsonObject({{"head", 3}}));
    EXPECT_FALSE(run(session->meetingTick()).value.value()) << "a recorded meeting takes no more steps";
}

} // namespace
} // namespace palvine::test
