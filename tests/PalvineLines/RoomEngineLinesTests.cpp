#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineLines/AppModelFixture.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>

namespace palvine::test {
namespace {

using localservice::Answer;

using RoomEngineLinesTest = AppModelFixture;

TEST_F(RoomEngineLinesTest, ARoomLineIsHeardOnlyOnTheSurfaceThatHoldsTheStageWithSoundOn)
{
    speak(owner);
    EXPECT_TRUE(spoke());
    EXPECT_EQ(paths(), QStringList({"GET /media/lines/look.wav"}));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("startSpeaking")));
    EXPECT_TRUE(room->speechClockRunning()) << "the face follows the voice";

    speak(QUuid::createUuid());
    EXPECT_FALSE(spoke()) << "another window holds the stage";
    EXPECT_TRUE(paths().isEmpty());
    EXPECT_EQ(room->roomLines().text(), QStringLiteral("Look!")) << "the line stays visible";
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking"))) << "what spoke before stops";

    model->setSoundEnabled(false);
    speak(owner);
    EXPECT_FALSE(spoke());
    EXPECT_TRUE(paths().isEmpty());
}

TEST_F(RoomEngineLinesTest, TheStartCheckFollowsTheEngineTheSoundAndTheStage)
{
    const QString engine = model->engineID();
    const auto mayStart = [&](const QString& engineID, QUuid surface) {
        return run(room->roomLineMayStart(engineID, surface)).value.value_or(true);
    };
    EXPECT_TRUE(mayStart(engine, owner));
    EXPECT_EQ(playback->calls.count(QStringLiteral("startSpeaking")), 1);
    EXPECT_FALSE(mayStart(QStringLiteral("stale-engine"), owner));
    EXPECT_FALSE(mayStart(engine, QUuid::createUuid()));
    playback->speakingStarts = false;
    EXPECT_FALSE(mayStart(engine, owner)) << "the speaking picture did not come";

    // Away on a trip the line is heard without touching the stage.
    playback->tripAway = true;
    playback->calls.clear();
    EXPECT_TRUE(mayStart(engine, owner));
    EXPECT_TRUE(playback->calls.isEmpty());

    model->setSoundEnabled(false);
    EXPECT_FALSE(mayStart(engine, owner));
}

TEST_F(RoomEngineLinesTest, ALineAfterATripWaitsForTheStageButNotForARecordedTrip)
{
    playback->tripTransition = true;
    auto waiting = start(room->sayLineAfterTrip(QStringLiteral("I'm back!"), std::nullopt, owner));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
        clock->advance(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(waiting->finished);
    EXPECT_FALSE(room->roomLines().text());
    playback->tripTransition = false;
    clock->advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(spinUntil([&] { return waiting->finished; }));
    EXPECT_EQ(room->roomLines().text(), QStringLiteral("I'm back!"));

    // A transition that never ends: the line goes out after 400 steps.
    playback->tripTransition = true;
    auto stuck = start(room->sayLineAfterTrip(QStringLiteral("Finally."), std::nullopt, owner));
    for (int i = 0; i < 399; ++i) {
        ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
        clock->advance(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(stuck->finished);
    clock->advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(spinUntil([&] { return stuck->finished; }));
    EXPECT_EQ(room->roomLines().text(), QStringLiteral("Finally."));

    // Another window took the stage meanwhile: nothing is shown.
    playback->tripTransition = false;
    ASSERT_FALSE(run(room->sayLineAfterTrip(QStringLiteral("Hidden"), std::nullopt, QUuid::createUuid())).error);
    EXPECT_EQ(room->roomLines().text(), QStringLiteral("Finally."));

    // The companion's record says it is on a trip: the line shows at once, the stage busy or not.
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonObject pet = detail.value("pet").toObject();
    pet.insert("settings", QJsonObject{{"trip", QJsonObject{{"place", "beach"}}}});
    detail.insert("pet", pet);
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(200, QJsonValue(detail)));
    ASSERT_FALSE(run(model->reloadAndOpenCompanion(QStringLiteral("pet_mochi"))).error);
    playback->claim(owner, false);
    playback->tripTransition = true;
    ASSERT_FALSE(run(room->sayLineAfterTrip(QStringLiteral("Postcard!"), std::nullopt, owner)).error);
    EXPECT_EQ(room->roomLines().text(), QStringLiteral("Postcard!"));
}

TEST_F(RoomEngineLinesTest, AReturnVisitIsGreetedOnceWithTheGreetingInTheConversation)
{
    const auto visit = [](const char* firstEntry, std::optional<QString> metAt) {
        NativeRoomVisit made;
        made.visitId = QStringLiteral("visit_1");
        made.enteredAt = QStringLiteral("2026-12-18T08:59:00Z");
        if (firstEntry)
            made.firstMeetingEntryAt = QString::fromLatin1(firstEntry);
        made.metAt = std::move(metAt);
        return made;
    };
    const CompanionDetail detail = *model->detail();
    // The visit of the first meeting, and a companion never met: no greeting.
    for (const NativeRoomVisit& notReturning :
         {visit("2026-12-18T08:59:00Z", QStringLiteral("2026-12-18T09:00:00Z")), visit(nullptr, std::nullopt)}) {
        model->setRoomVisit(notReturning);
        ASSERT_FALSE(run(room->greetReturnVisit(detail)).error);
        EXPECT_TRUE(requestsTo(QStringLiteral("/life/greeting")).isEmpty());
    }

    model->setRoomVisit(visit("2026-04-28T09:31:00Z", QStringLiteral("2026-04-28T09:32:10Z")));
    service().clearRequests();
    ASSERT_FALSE(run(room->greetReturnVisit(detail)).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/life/warm"), "POST").size(), 0) << "warmed up on the first run already";
    ASSERT_EQ(requestsTo(QStringLiteral("/life/greeting")).size(), 1);
    ASSERT_FALSE(model->messages().isEmpty());
    EXPECT_EQ(model->messages().last().id, QStringLiteral("greet_2026_12_18"));
    ASSERT_TRUE(spinUntil([&] { return room->roomLines().voice().finished(); }));
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/meeting/voice")).first()).value("receipt"),
              QStringLiteral("rcpt_greet_1"));

    // Greeted already: the next tick's run asks nothing more and adds nothing.
    const qsizetype messages = model->messages().size();
    ASSERT_FALSE(run(room->greetReturnVisit(detail)).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/life/greeting")).size(), 1);
    EXPECT_EQ(model->messages().size(), messages);
}

TEST_F(RoomEngineLinesTest, TheWelcomeLineTurnsTheSoundOnAndSpeaksOnce)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    Answer::json(200, R"({"visit_id":"visit_1","entered_at":"2026-12-18T09:00:00Z",)"
                                      R"("first_meeting_entry_at":"2026-12-18T09:00:00Z"})"));
    service().route("GET", QStringLiteral("/api/companions/{id}/greeting"),
                    Answer::json(200, R"({"say":"","receipt":"rcpt_1"})"));
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    ASSERT_TRUE(model->welcomeLine());
    model->setSoundEnabled(false);

    room->playWelcomeLine(QUuid::createUuid()); // another window's stage: nothing
    EXPECT_FALSE(model->soundEnabled());
    EXPECT_FALSE(room->welcomeVoice().busy());

    room->playWelcomeLine(owner);
    EXPECT_TRUE(model->soundEnabled());
    ASSERT_TRUE(spinUntil([&] { return room->welcomeVoice().finished(); }));
    const auto asked = requestsTo(QStringLiteral("/meeting/voice"), "POST");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(bodyOf(asked.first()).value("text").toString(), *model->welcomeLine());
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("startSpeaking")));
    EXPECT_TRUE(room->speechClockRunning());

    room->playWelcomeLine(owner);
    settle(50);
    EXPECT_EQ(requestsTo(QStringLiteral("/meeting/voice"), "POST").size(), 1) << "spoken once";
}

TEST_F(RoomEngineLinesTest, TheSpeechClockMovesTheFaceUntilTheVoiceEnds)
{
    voice->player->consume(ChatEvent::opened());
    voice->player->consume(ChatEvent::speechAdmitted());
    room->startSpeechClock(model->epoch(), model->selectionEpoch());
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    clock->advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(room->speechClockRunning()) << "the voice has not ended";
    voice->player->stop();
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(spinUntil([&] { return !room->speechClockRunning(); }));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking")));

    // A stale opening ends it without stopping anything.
    room->startSpeechClock(model->epoch(), model->selectionEpoch() - 1);
    ASSERT_TRUE(spinUntil([&] { return !room->speechClockRunning(); }));

    // A voice that never ends is ended after 180 s, with the face.
    voice->player->consume(ChatEvent::opened());
    voice->player->consume(ChatEvent::speechAdmitted());
    playback->calls.clear();
    room->startSpeechClock(model->epoch(), model->selectionEpoch());
    clock->advance(std::chrono::milliseconds(179'000));
    settle(50);
    EXPECT_TRUE(room->speechClockRunning());
    EXPECT_FALSE(voice->player->isFinished());
    clock->advance(std::chrono::milliseconds(1'100));
    ASSERT_TRUE(spinUntil([&] { return !room->speechClockRunning(); }));
    EXPECT_TRUE(voice->player->isFinished());
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("stopSpeaking")));
}

TEST_F(RoomEngineLinesTest, HoldToTalkAndBreakPanelHooks)
{
    EXPECT_TRUE(room->canStartDictation());
    room->dictationBegan();
    EXPECT_FALSE(room->canStartDictation()) << "one dictation at a time";
    room->dictationEnded();
    EXPECT_TRUE(room->canStartDictation());

    const auto found = room->breakCompanion(QStringLiteral("pet_mochi"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("Mochi"));
    EXPECT_EQ(found->family, QStringLiteral("dog"));
    EXPECT_FALSE(room->breakCompanion(QStringLiteral("pet_gone")));
    const struct {
        const char* kit;
        const char* family;
    } families[] = {{"human@2", "human"}, {"cat", "cat"}, {"", ""}, {"@3", "3"}};
    for (const auto& f : families)
        EXPECT_EQ(RoomEngine::kitFamily(QString::fromLatin1(f.kit)), QString::fromLatin1(f.family)) << f.kit;
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomEngineLinesTest, ASaveMadeWhileTheWelcomeLineIsFetchedIsWrittenAfterIt)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/visits"),
                    Answer::json(200, R"({"visit_id":"visit_1","entered_at":"2026-12-18T09:00:00Z",)"
                                      R"("first_meeting_entry_at":"2026-12-18T09:00:00Z"})"));
    service().route("GET", QStringLiteral("/api/companions/{id}/greeting"),
                    Answer::json(200, R"({"say":"","receipt":"rcpt_1"})"));
    ASSERT_FALSE(run(room->recordRoomVisit()).error);
    service().route(
        "POST", QStringLiteral("/api/native/v1/companions/{id}/meeting/voice"),
        Answer::json(200, R"({"url": "/api/native/media/welcome.wav"})").after(std::chrono::milliseconds(300)));
    room->playWelcomeLine(owner);
    ASSERT_TRUE(room->welcomeVoice().busy());
    const qsizetype patchesBefore = requestsTo(QStringLiteral("/state"), "PATCH").size();
    const JSONValue::Object patch{{QStringLiteral("affection"), JSONValue(55)}};
    auto saving = start(room->saveRoomState(patch));
    settle(100);
    EXPECT_EQ(requestsTo(QStringLiteral("/state"), "PATCH").size(), patchesBefore) << "held while the line loads";
    ASSERT_TRUE(spinUntil([&] {
        if (!saving->finished && clock->pendingSleeps() > 0)
            clock->advance(std::chrono::milliseconds(100));
        return saving->finished;
    }));
    EXPECT_TRUE(saving->value.value_or(false))
        << model->error().value_or(QString()).toStdString() << paths().join(u' ').toStdString();
    EXPECT_FALSE(room->welcomeVoice().busy());
    const auto patches = requestsTo(QStringLiteral("/state"), "PATCH");
    ASSERT_EQ(patches.size(), patchesBefore + 1);
    EXPECT_EQ(bodyOf(patches.last()).value("affection").toInt(), 55);
}

} // namespace
} // namespace palvine::test
