#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;
using testing::launch;
using testing::NotReadyError;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

ClientClip clip(const char* kind, qint64 durationMs)
{
    ClientClip result;
    result.kind = s(kind);
    result.status = s("ready");
    result.durationMs = durationMs;
    return result;
}

class CoreTest : public ::testing::Test {
protected:
    CoreTest()
    {
        core = std::make_unique<CompanionPlaybackCore>(planner, testing::testStyle(), players, clock);
        QHash<QString, QUrl> files;
        for (const char* kind : {"idle", "wave", "speak_loop", "sleep_loop", "sleepy_yawn", "enter_scene"})
            files.insert(s(kind), QUrl::fromLocalFile(s("/clips/") + s(kind) + s(".mp4")));
        core->setFiles(files);
        QHash<QString, ClientClip> clips;
        for (const char* kind : {"idle", "wave", "speak_loop", "sleep_loop"})
            clips.insert(s(kind), clip(kind, 3000));
        core->setClips(clips);
        core->claim(owner, false);
    }

    CompanionPlayback::PlayOptions options(int priority = 2, bool immediate = false, int fadeMs = 0)
    {
        CompanionPlayback::PlayOptions result;
        result.priority = priority;
        result.immediate = immediate;
        result.fadeMs = fadeMs;
        return result;
    }

    std::shared_ptr<testing::Outcome> play(const char* kind, CompanionPlayback::PlayOptions opts)
    {
        return launch(core->play(s(kind), opts));
    }

    void show(const char* kind)
    {
        auto outcome = play(kind, options(2, true));
        ASSERT_TRUE(outcome->succeeded());
        ASSERT_EQ(core->currentKind(), s(kind));
    }

    FakeSlotPlayer* currentPlayer() const { return players->players[core->current()]; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<testing::FakePlanner> planner = std::make_shared<testing::FakePlanner>();
    std::shared_ptr<FakeSlotPlayerFactory> players = std::make_shared<FakeSlotPlayerFactory>(clock);
    std::unique_ptr<CompanionPlaybackCore> core;
    QUuid owner = QUuid::createUuid();
};

template <typename Error> bool threw(const testing::Outcome& outcome)
{
    if (!outcome.done || !outcome.error)
        return false;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST_F(CoreTest, StartsEmptyAndMuted)
{
    auto fresh = std::make_unique<CompanionPlaybackCore>(planner, testing::testStyle(), players, clock);
    EXPECT_EQ(fresh->current(), -1);
    EXPECT_FALSE(fresh->owner());
    EXPECT_TRUE(fresh->isMuted());
    EXPECT_DOUBLE_EQ(fresh->aspectRatio(), 16.0 / 9.0);
    for (const auto& slot : fresh->playerSlots()) {
        EXPECT_EQ(slot.layer.opacity, 0);
        EXPECT_FALSE(slot.kind);
    }
    EXPECT_EQ(fresh->statusText(), NativeCopy::text(s("shell.waiting_for_media"), NativeCopy::locale()));
}

TEST_F(CoreTest, SlotsTakeTurnsAndOnlyTheVisibleOneShows)
{
    const QList<int> expected{0, 1, 2, 0, 1};
    const char* kinds[] = {"idle", "wave", "idle", "wave", "idle"};
    for (int i = 0; i < expected.size(); ++i) {
        show(kinds[i]);
        EXPECT_EQ(core->current(), expected[i]);
        for (int slot = 0; slot < CompanionPlaybackCore::slotCount; ++slot)
            EXPECT_EQ(core->playerSlots()[slot].layer.opacity, slot == expected[i] ? 1.0 : 0.0);
    }
    EXPECT_EQ(core->statusText(), NativeCopy::text(s("shell.actual_footage_here_with_you"), NativeCopy::locale()));
    EXPECT_TRUE(currentPlayer()->isMuted());
}

TEST_F(CoreTest, TheSameLoopIsNotRestartedUnlessImmediateOrAtItsBoundary)
{
    show("idle");
    const qint64 operation = core->operation();
    EXPECT_TRUE(play("idle", options())->succeeded());
    EXPECT_EQ(core->operation(), operation);
    EXPECT_EQ(core->current(), 0);

    core->resume(); // marks the boundary as reached
    EXPECT_TRUE(play("idle", options(2, false))->succeeded());
    EXPECT_EQ(core->current(), 1);

    EXPECT_TRUE(play("idle", options(2, true))->succeeded());
    EXPECT_EQ(core->current(), 2);
}

TEST_F(CoreTest, AdmissionRefusals)
{
    struct Case {
        const char* name;
        std::function<void(CompanionPlaybackCore&)> setUp;
        const char* kind;
        std::function<bool(const testing::Outcome&)> expected;
    };
    const auto invalid = [](const testing::Outcome& o) {
        return threw<PalvineError>(o) && palvineError(o.error)->kind() == PalvineError::Kind::invalidResponse;
    };
    const auto notReady = [](const testing::Outcome& o) { return threw<NotReadyError>(o); };
    const auto cancelled = [](const testing::Outcome& o) { return o.cancelled(); };
    const QList<Case> cases{
        {"scene kind without scene flag", [](auto&) {}, "enter_scene", invalid},
        {"trip away", [](auto& c) { c.setTrip(true, false); }, "wave", invalid},
        {"no owner", [](auto& c) { c.releaseOwner(); }, "wave", notReady},
        {"suspended", [](auto& c) { c.suspend(); }, "wave", notReady},
        {"no file", [](auto&) {}, "dance", notReady},
        {"presentation without the file", [](auto& c) { c.setPresentationFiles(QHash<QUrl, QUrl>()); }, "wave",
         notReady},
        {"arrival not settled", [](auto& c) { c.setArrivalPhase(CompanionPlaybackCore::ArrivalPhase::waiting); },
         "wave", cancelled},
        {"workout", [](auto& c) { c.beginWorkout(); }, "wave", cancelled},
    };
    for (const auto& testCase : cases) {
        auto fresh = std::make_unique<CompanionPlaybackCore>(planner, testing::testStyle(), players, clock);
        QHash<QString, QUrl> files{{s("wave"), QUrl::fromLocalFile(s("/clips/wave.mp4"))},
                                   {s("enter_scene"), QUrl::fromLocalFile(s("/clips/enter.mp4"))}};
        fresh->setFiles(files);
        fresh->claim(owner, false);
        testCase.setUp(*fresh);
        auto outcome = launch(fresh->play(s(testCase.kind), options(2, true)));
        EXPECT_TRUE(testCase.expected(*outcome)) << testCase.name;
        EXPECT_EQ(fresh->current(), -1) << testCase.name;
        EXPECT_FALSE(fresh->requests().pending) << testCase.name;
    }
}

TEST_F(CoreTest, BrokenFileKeepsTheOldClipAndSaysSo)
{
    show("idle");
    CompanionPlayback::PlayOptions opts = options(2, true);
    opts.file = QUrl::fromLocalFile(s("/clips/broken.mp4"));
    auto outcome = play("wave", opts);
    EXPECT_TRUE(threw<NotReadyError>(*outcome));
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_EQ(core->current(), 0);
    EXPECT_EQ(core->statusText(), NativeCopy::text(s("shell.video_could_not_be_played"), NativeCopy::locale()));
    EXPECT_FALSE(players->players[1]->isPlaying());
}

TEST_F(CoreTest, ClipThatNeverShowsFailsAfterFourSeconds)
{
    show("idle");
    players->players[1]->setReadyAtOnce(false);
    auto outcome = play("wave", options(2, true));
    clock->advance(3900ms);
    EXPECT_FALSE(outcome->done);
    clock->advance(200ms);
    EXPECT_TRUE(threw<NotReadyError>(*outcome));
    EXPECT_EQ(core->currentKind(), s("idle"));
}

TEST_F(CoreTest, WaitPlanCutsAtTheCutPoint)
{
    show("idle");
    planner->answer = [](const PlaybackCutSource& source) {
        return PlaybackCutPlan{s("wait"), std::nullopt, 500.0 - source.playedMs, true};
    };
    auto outcome = play("wave", options());
    EXPECT_EQ(core->pendingRequestKind(), s("wave"));
    EXPECT_EQ(core->statusText(), NativeCopy::text(s("shell.queued_next"), NativeCopy::locale()));
    clock->advance(480ms);
    EXPECT_FALSE(outcome->done);
    clock->advance(40ms);
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(core->currentKind(), s("wave"));
    ASSERT_EQ(planner->asked.size(), 1);
    EXPECT_DOUBLE_EQ(planner->asked[0].durationMs, 3000);
    EXPECT_FALSE(core->requests().pending);
}

TEST_F(CoreTest, BackgroundRequestYieldsToAPendingOneAndANewerOneReplacesIt)
{
    show("idle");
    planner->answer = [](const PlaybackCutSource&) {
        return PlaybackCutPlan{s("play_through"), std::nullopt, std::nullopt, std::nullopt};
    };
    auto wave = play("wave", options(2));
    EXPECT_TRUE(play("sleep_loop", options(0))->succeeded());
    EXPECT_EQ(core->pendingRequestKind(), s("wave"));

    auto speak = play("speak_loop", options(1));
    clock->advance(20ms);
    EXPECT_TRUE(wave->cancelled());
    EXPECT_EQ(core->pendingRequestKind(), s("speak_loop"));

    currentPlayer()->end(); // the idle loop reaches its boundary: the pending request takes it
    clock->advance(20ms);
    EXPECT_TRUE(speak->succeeded());
    EXPECT_EQ(core->currentKind(), s("speak_loop"));
}

TEST_F(CoreTest, CutWaitGivesUpAfterTheRemainingTimeAndAMargin)
{
    show("idle");
    planner->answer = [](const PlaybackCutSource&) {
        return PlaybackCutPlan{s("play_through"), std::nullopt, std::nullopt, std::nullopt};
    };
    auto outcome = play("wave", options());
    clock->advance(4400ms); // 3 s clip + 1.5 s
    EXPECT_FALSE(outcome->done);
    clock->advance(200ms);
    EXPECT_TRUE(threw<PalvineError>(*outcome));
    EXPECT_EQ(core->statusText(),
              NativeCopy::text(s("shell.the_transition_is_unavailable_try_again"), NativeCopy::locale()));
    EXPECT_FALSE(core->requests().pending);
}

TEST_F(CoreTest, ClipEndsLoopInPlaceOrFallBackToIdle)
{
    show("idle");
    FakeSlotPlayer* idle = currentPlayer();
    idle->end();
    QCoreApplication::processEvents();
    EXPECT_EQ(idle->seeksToStart(), 1);
    EXPECT_FALSE(core->boundaryReady());
    EXPECT_TRUE(idle->isPlaying());

    show("wave");
    currentPlayer()->end();
    QCoreApplication::processEvents();
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_EQ(core->playingPriority(), 0);
}

TEST_F(CoreTest, ClipEndAsksTheEngineForTheNextClip)
{
    QStringList asked;
    core->clipEnded = [&](QString kind) -> QCoro::Task<std::optional<EngineClipRequest>> {
        asked.append(kind);
        co_return EngineClipRequest{s("wave"), 1};
    };
    show("idle");
    currentPlayer()->end();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{s("idle")});
    EXPECT_EQ(core->currentKind(), s("wave"));
}

TEST_F(CoreTest, EndOfAClipNoLongerVisibleDoesNothing)
{
    show("idle");
    FakeSlotPlayer* old = currentPlayer();
    show("wave");
    old->end();
    QCoreApplication::processEvents();
    EXPECT_FALSE(core->boundaryReady());
    EXPECT_EQ(core->currentKind(), s("wave"));
}

TEST_F(CoreTest, CrossFadeAnimatesBothLayersOnTheClock)
{
    show("idle");
    ASSERT_TRUE(play("wave", options(2, true, 120))->succeeded());
    const auto& oldLayer = core->playerSlots()[0].layer;
    const auto& newLayer = core->playerSlots()[1].layer;
    const auto start = clock->monotonicNow();
    EXPECT_NEAR(oldLayer.presentedOpacity(start + 60ms), 0.5, 1e-9);
    EXPECT_NEAR(newLayer.presentedOpacity(start + 60ms), 0.5, 1e-9);
    EXPECT_EQ(newLayer.presentedOpacity(start + 120ms), 1.0);
    EXPECT_EQ(oldLayer.presentedOpacity(start + 120ms), 0.0);
}

TEST_F(CoreTest, WaitForClipEndTimesOutTwoSecondsAfterTheDuration)
{
    show("wave");
    auto outcome = launch(core->waitForClipEnd(s("wave"), [] { return true; }));
    clock->advance(4900ms);
    EXPECT_FALSE(outcome->done);
    clock->advance(200ms);
    EXPECT_TRUE(threw<PalvineError>(*outcome));
}

TEST_F(CoreTest, DestructionCancelsWaitingWork)
{
    show("idle");
    planner->answer = [](const PlaybackCutSource&) {
        return PlaybackCutPlan{s("play_through"), std::nullopt, std::nullopt, std::nullopt};
    };
    auto waiting = play("wave", options());
    auto ending = launch(core->waitForClipEnd(s("idle"), [] { return true; }));
    core.reset();
    EXPECT_TRUE(waiting->cancelled());
    EXPECT_TRUE(ending->cancelled());
    EXPECT_EQ(clock->pendingSleeps(), 0);
}

TEST_F(CoreTest, OwnershipStates)
{
    core->releaseOwner();
    EXPECT_FALSE(core->isActive());
    core->claim(owner, true);
    EXPECT_FALSE(core->isActive());
    core->resume();
    EXPECT_TRUE(core->isActive());
    EXPECT_EQ(core->boundaryReady(), core->visibleOperation());
    core->suspend();
    core->releaseOwner();
    EXPECT_TRUE(core->isSuspended());
}

TEST_F(CoreTest, PresentationModeEmptiesTheSlotsOnEntry)
{
    show("idle");
    core->setPresentationFiles(QHash<QUrl, QUrl>());
    EXPECT_EQ(core->current(), -1);
    EXPECT_FALSE(core->hasReadyFile(s("idle")));
    EXPECT_TRUE(core->file(s("idle")));
    for (const auto& slot : core->playerSlots())
        EXPECT_FALSE(slot.player->hasItem());
}

TEST_F(CoreTest, NightPlaysTheYawnAndHolds)
{
    show("idle");
    auto outcome = launch(core->enterNight(s("cat"), owner));
    clock->advance(20ms);
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(core->currentKind(), s("sleepy_yawn"));
    EXPECT_TRUE(core->night().holding);
    EXPECT_TRUE(threw<CancellationError>(*play("wave", options(2, true))));

    core->endNight();
    EXPECT_FALSE(core->night().lit);
    EXPECT_FALSE(core->night().holding);
}

TEST_F(CoreTest, NightStateChoosesItsClip)
{
    struct Case {
        const char* kit;
        QSet<QString> ready;
        std::optional<QString> clip;
        bool holding;
    };
    const QList<Case> cases{
        {"cat", {s("sleep_loop"), s("sleepy_yawn")}, s("sleepy_yawn"), true},
        {"cat", {s("sleep_loop")}, s("sleep_loop"), true},
        {"cat", {s("sleepy_yawn")}, std::nullopt, false},
        {"cat-memorial", {s("sleep_loop"), s("sleepy_yawn")}, std::nullopt, false},
    };
    for (const auto& testCase : cases) {
        CompanionNightState night;
        EXPECT_EQ(night.enter(s(testCase.kit), testCase.ready), testCase.clip) << testCase.kit;
        EXPECT_TRUE(night.lit);
        EXPECT_EQ(night.holding, testCase.holding);
    }
}

TEST_F(CoreTest, WorkoutRefusesWhenNotReadyAndLoopsItsClip)
{
    core->suspend();
    EXPECT_THROW(core->beginWorkout(), NotReadyError);
    core->resume();
    core->beginWorkout();
    EXPECT_TRUE(core->isWorkoutActive());
    EXPECT_TRUE(core->isWorkoutLooping());
    auto outcome = launch(core->playWorkoutClip(s("wave"), false));
    clock->advance(20ms);
    ASSERT_TRUE(outcome->succeeded());
    currentPlayer()->end();
    QCoreApplication::processEvents();
    EXPECT_EQ(currentPlayer()->seeksToStart(), 1);

    core->endWorkout();
    EXPECT_TRUE(launch(core->playWorkoutClip(s("wave"), true))->cancelled());
}

TEST_F(CoreTest, SpeakingPacesTheLoopAndLeavesAtAnIdleExitWindow)
{
    show("idle");
    core->setVerifiedSpeechMotion(ReviewedSpeechWindows{{{1000, 1400}}, {{2000, 2300}}});
    auto started = launch(core->startSpeaking());
    clock->advance(20ms);
    ASSERT_TRUE(started->succeeded());
    EXPECT_EQ(started->value, true);
    ASSERT_EQ(core->currentKind(), s("speak_loop"));
    EXPECT_TRUE(core->isSpeechActive());

    FakeSlotPlayer* speak = currentPlayer();
    SpeechSnapshot snapshot;
    snapshot.state = s("voice");
    snapshot.nextQuiet = SpeechSpan{0.2, 0.6, false};
    core->updateSpeechMotion(snapshot);
    ASSERT_FALSE(speak->rateHistory().isEmpty());
    EXPECT_LE(std::abs(speak->rateHistory().last() - 1.0), 0.0064 + 1e-12);

    speak->setTime(1.85); // 150 ms before the idle-exit window
    core->stopSpeaking();
    EXPECT_FALSE(core->isSpeechActive());
    EXPECT_TRUE(core->hasExitTask());
    clock->advance(100ms);
    EXPECT_EQ(core->currentKind(), s("speak_loop"));
    clock->advance(100ms);
    clock->advance(20ms);
    EXPECT_EQ(core->currentKind(), s("idle"));
}

TEST_F(CoreTest, StartSpeakingAgainCancelsThePendingExit)
{
    show("idle");
    core->setVerifiedSpeechMotion(ReviewedSpeechWindows{{}, {{2000, 2300}}});
    ASSERT_TRUE(launch(core->startSpeaking())->done);
    clock->advance(20ms);
    currentPlayer()->setTime(1.85);
    core->stopSpeaking();
    ASSERT_TRUE(core->hasExitTask());
    auto again = launch(core->startSpeaking());
    clock->advance(400ms);
    EXPECT_EQ(core->currentKind(), s("speak_loop"));
    EXPECT_TRUE(core->isSpeechActive());
}

TEST_F(CoreTest, StartSpeakingRefusals)
{
    core->suspend();
    auto refused = launch(core->startSpeaking());
    ASSERT_TRUE(refused->done);
    EXPECT_EQ(refused->value, false);
    EXPECT_FALSE(core->isSpeechActive());
}

TEST_F(CoreTest, MutingMutesEverySlot)
{
    for (auto* player : players->players)
        player->setMuted(false);
    core->setMuted(true);
    for (auto* player : players->players)
        EXPECT_TRUE(player->isMuted());
    core->setMuted(false);
    for (auto* player : players->players)
        EXPECT_TRUE(player->isMuted());
}

TEST_F(CoreTest, QueriesOverFilesAndPresentation)
{
    EXPECT_TRUE(core->hasReadyFile(s("idle")));
    EXPECT_FALSE(core->hasPetReaction());
    core->setSupportFiles({QUrl::fromLocalFile(s("/clips/idle.mp4")), QUrl::fromLocalFile(s("/clips/room.png"))});
    EXPECT_EQ(core->referencedFiles().size(), 7);
    const QUrl idle = QUrl::fromLocalFile(s("/clips/idle.mp4"));
    core->setPresentationFiles(QHash<QUrl, QUrl>{{idle, QUrl::fromLocalFile(s("/p/idle.mp4"))}});
    EXPECT_EQ(core->readyKinds(), QSet<QString>{s("idle")});
    EXPECT_FALSE(core->isSleepHeld());
}

} // namespace
} // namespace palvine
