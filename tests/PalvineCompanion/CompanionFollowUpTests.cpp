#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

namespace palvine::test {
namespace {

// This machine has no sound device: the voice goes to an output that only counts what it was given.
class SilentVoiceOutput final : public VoiceOutput {
public:
    void schedule(qint64, QVector<float>) override {}
    bool start() override { return running = true; }
    bool isRunning() const override { return running; }
    void stop() override { running = false; }
    qint64 playedSamples() const override { return 0; }
    void setVolume(float) override {}
    bool running = false;
};

class CompanionFollowUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<ManualClock>();
        audio = std::make_shared<PCMPlayer>(false, std::make_unique<SilentVoiceOutput>(), clock);
        session = std::make_unique<CompanionSession>(nullptr, false, nullptr, audio, clock);
    }

    // The reply's voice starts and keeps playing.
    void speak()
    {
        audio->consume(ChatEvent::opened());
        audio->consume(ChatEvent::speechAdmitted());
        audio->consume(ChatEvent::audio(QByteArray(48000, '\x10')));
        ASSERT_TRUE(audio->hadAudio());
        ASSERT_FALSE(audio->isFinished());
    }

    std::shared_ptr<Outcome<void>> follow(bool waitForVoice, bool plays)
    {
        auto outcome = std::make_shared<Outcome<void>>();
        const auto runner = [this, plays](QString text) -> QCoro::Task<bool> {
            asked.append(text);
            co_return plays;
        };
        drive(session->runFollowUp(session->generation(), session->sendTaskID(), waitForVoice, runner,
                                   QStringLiteral("wave")),
              outcome);
        return outcome;
    }

    static QString notice()
    {
        return NativeCopy::text(QStringLiteral("native.reactionUnavailable"), NativeCopy::locale());
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<PCMPlayer> audio;
    std::unique_ptr<CompanionSession> session;
    QStringList asked;
};

TEST_F(CompanionFollowUpTest, WithoutAVoiceToWaitForTheReactionPlaysAtOnce)
{
    const struct {
        const char* name;
        bool speaking;
        bool waitForVoice;
        bool plays;
    } cases[] = {
        {"not spoken", true, false, true},
        {"no audio", false, true, true},
        {"refused", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        asked.clear();
        if (c.speaking)
            speak();
        const auto outcome = follow(c.waitForVoice, c.plays);
        ASSERT_TRUE(outcome->finished) << "no sleep at all";
        EXPECT_EQ(asked, QStringList({QStringLiteral("wave")}));
        EXPECT_EQ(session->reactionUnavailableReason(), c.plays ? std::nullopt : std::optional<QString>(notice()));
    }
}

TEST_F(CompanionFollowUpTest, TheReactionWaitsForTheVoiceToEnd)
{
    speak();
    const auto outcome = follow(true, true);
    clock->advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(outcome->finished);
    EXPECT_TRUE(asked.isEmpty());
    audio->stop();
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(outcome->finished);
    EXPECT_EQ(asked, QStringList({QStringLiteral("wave")}));
    EXPECT_FALSE(session->reactionUnavailableReason());
}

TEST_F(CompanionFollowUpTest, AVoiceThatNeverEndsOrANewOpeningDropTheReaction)
{
    speak();
    auto endless = follow(true, true);
    clock->advance(std::chrono::milliseconds(179'900));
    EXPECT_FALSE(endless->finished);
    clock->advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(endless->finished);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(session->reactionUnavailableReason().value_or(QString()), notice());

    SetUp();
    speak();
    auto overtaken = follow(true, true);
    session->close();
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(overtaken->finished);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(session->reactionUnavailableReason());
    // Let the engine finish the queue clearing the close asked for before the application ends.
    spinUntil([] { return false; }, 300);
}

} // namespace
} // namespace palvine::test
