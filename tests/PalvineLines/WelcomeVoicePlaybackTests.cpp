#include "PalvineKit/Voice/WelcomeVoicePlayback.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

namespace palvine::test {
namespace {

QString soundUnavailable()
{
    return NativeCopy::text("native.soundUnavailable");
}

// The line's audio arrives one virtual second after it is asked for, or fails then.
class WelcomeVoicePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<ManualClock>();
        voice = std::make_unique<TestVoice>(clock);
    }

    WelcomeVoicePlayback::Hooks hooks(bool shows = true)
    {
        WelcomeVoicePlayback::Hooks made;
        made.prepare = [this]() -> QCoro::Task<void> {
            steps << QStringLiteral("prepare");
            co_return;
        };
        made.present = [this, shows]() -> QCoro::Task<bool> {
            steps << QStringLiteral("present");
            co_return shows;
        };
        made.played = [this] { steps << QStringLiteral("played:") + (playback.finished() ? "finished" : "not"); };
        return made;
    }

    WelcomeVoicePlayback::Fetch fetch(bool fails = false)
    {
        return [this, fails](CancellationToken token) -> QCoro::Task<QByteArray> {
            steps << QStringLiteral("fetch");
            co_await clock->sleep(std::chrono::seconds(1), token);
            if (fails)
                throw PalvineError::invalidResponse();
            co_return toneWav();
        };
    }

    void start(bool shows = true, bool fails = false)
    {
        playback.play(nullptr, QStringLiteral("pet-1"), QStringLiteral("Hello"), voice->player, hooks(shows),
                      fetch(fails));
    }

    // Lets the fetch answer and the clip decode.
    void answer()
    {
        ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
        clock->advance(std::chrono::seconds(1));
        ASSERT_TRUE(spinUntil([&] { return !playback.busy(); }));
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<TestVoice> voice;
    WelcomeVoicePlayback playback;
    QStringList steps;
};

TEST_F(WelcomeVoicePlaybackTest, PlaysTheLineOnceUntilReset)
{
    start();
    EXPECT_TRUE(playback.busy());
    start(); // busy: ignored
    answer();
    EXPECT_EQ(steps, QStringList({"prepare", "fetch", "present", "played:finished"}));
    EXPECT_TRUE(playback.finished());
    EXPECT_FALSE(playback.notice());
    EXPECT_GT(voice->output->scheduled, 0) << "the clip went to the voice output";

    start(); // finished: ignored
    EXPECT_FALSE(playback.busy());
    playback.reset();
    EXPECT_FALSE(playback.finished());
    steps.clear();
    start();
    answer();
    EXPECT_EQ(steps, QStringList({"prepare", "fetch", "present", "played:finished"}));
}

TEST_F(WelcomeVoicePlaybackTest, FailuresStopThePlayerAndSayWhy)
{
    const struct {
        const char* name;
        bool shows;
        bool fails;
        QStringList steps;
    } cases[] = {
        {"fetch fails", true, true, {"prepare", "fetch"}},
        {"picture refused", false, false, {"prepare", "fetch", "present"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        steps.clear();
        playback.reset();
        start(c.shows, c.fails);
        answer();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(playback.notice(), soundUnavailable());
        EXPECT_FALSE(playback.finished());
        EXPECT_TRUE(voice->player->isFinished()) << "the player was stopped";
        EXPECT_EQ(voice->output->scheduled, 0);
        // The next attempt starts afresh and clears the old notice.
        start();
        EXPECT_FALSE(playback.notice());
        answer();
        EXPECT_TRUE(playback.finished());
    }
}

TEST_F(WelcomeVoicePlaybackTest, CancellingMidFetchIsSilentAndLeavesThePlayerAlone)
{
    start();
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    const QUuid before = playback.generation();
    playback.cancel();
    EXPECT_NE(playback.generation(), before);
    EXPECT_FALSE(playback.busy());
    clock->advance(std::chrono::seconds(1));
    settle(50);
    EXPECT_EQ(steps, QStringList({"prepare", "fetch"}));
    EXPECT_FALSE(playback.notice());
    EXPECT_FALSE(playback.finished());
    EXPECT_EQ(voice->player->state(), PCMPlayer::State::pending) << "the player was not touched";

    start();
    answer();
    EXPECT_TRUE(playback.finished());
}

TEST_F(WelcomeVoicePlaybackTest, NothingIsFetchedWhenCancelledWhilePreparing)
{
    bool prepared = false;
    WelcomeVoicePlayback::Hooks slow = hooks();
    slow.prepare = [this, &prepared]() -> QCoro::Task<void> {
        co_await clock->sleep(std::chrono::seconds(1));
        prepared = true;
    };
    playback.play(nullptr, QStringLiteral("pet-1"), QStringLiteral("Hello"), voice->player, slow, fetch(true));
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    playback.cancel();
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] { return prepared; }));
    settle(50);
    EXPECT_TRUE(steps.isEmpty()) << steps.join(u',').toStdString();
    EXPECT_FALSE(playback.notice());
}

} // namespace
} // namespace palvine::test
