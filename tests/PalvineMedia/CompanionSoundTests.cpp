#include "PalvineMedia/Sound/CompanionSound.h"
#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// A cue player that records what it is told; sound itself cannot play on this machine.
struct FakeCue final : CuePlayback {
    struct Record {
        float volume = 0;
        int loops = 0;
        bool playing = false;
        bool stopped = false;
        std::optional<std::pair<float, double>> fade;
    };
    explicit FakeCue(std::shared_ptr<Record> r) : record(std::move(r)) {}
    float volume() const override { return record->volume; }
    void setVolume(float volume) override { record->volume = volume; }
    int numberOfLoops() const override { return record->loops; }
    void setNumberOfLoops(int loops) override { record->loops = loops; }
    bool isPlaying() const override { return record->playing; }
    bool play() override { return record->playing = true; }
    void setVolume(float volume, double fade) override { record->fade = std::make_pair(volume, fade); }
    void stop() override
    {
        record->playing = false;
        record->stopped = true;
    }
    std::shared_ptr<Record> record;
};

class SoundTest : public ::testing::Test {
protected:
    SoundTest()
    {
        sound = std::make_unique<CompanionSound>(
            [this](const QByteArray& bytes) -> std::unique_ptr<CuePlayback> {
                made.append(bytes);
                auto record = std::make_shared<FakeCue::Record>();
                records.append(record);
                return std::make_unique<FakeCue>(record);
            },
            clock);
        sound->setEnabled(true);
        sound->install(JSONValue::decode(R"({"samples": {"purr": "https://cdn/purr.wav", "tap": "https://cdn/tap.wav",
                                              "odd": 3}})"),
                       [this](QString address) -> QCoro::Task<QByteArray> {
                           loads.append(address);
                           if (address.contains(s("missing")))
                               throw std::runtime_error("gone");
                           co_return address.toUtf8();
                       });
    }

    void scheduleAt(QList<CompanionSoundCue> cues)
    {
        sound->schedule(
            cues, [this]() -> std::optional<double> { return position; }, [this](double p) { muteCalls.append(p); });
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<CompanionSound> sound;
    QList<QByteArray> made;
    QList<std::shared_ptr<FakeCue::Record>> records;
    QStringList loads;
    std::optional<double> position = 0.0;
    QList<double> muteCalls;
};

TEST_F(SoundTest, BankIsWarmedAheadAndOddEntriesSkipped)
{
    EXPECT_EQ(sound->bank().size(), 2);
    EXPECT_EQ(loads.size(), 2);
    EXPECT_FALSE(sound->failed());
}

TEST_F(SoundTest, CuesSoundOnTheirFrameAndLateOnesStaySilent)
{
    CompanionSoundCue purr{100, s("purr"), 0.5, std::nullopt, std::nullopt};
    CompanionSoundCue late{0, s("tap"), std::nullopt, std::nullopt, std::nullopt};
    position = 300; // the windowless cue at 0 is 300 ms late
    scheduleAt({late});
    clock->advance(20ms);
    EXPECT_TRUE(records.isEmpty());

    position = 0;
    scheduleAt({purr});
    clock->advance(60ms);
    EXPECT_TRUE(records.isEmpty());
    position = 110;
    clock->advance(20ms);
    ASSERT_EQ(records.size(), 1);
    EXPECT_FLOAT_EQ(records[0]->volume, 0.9f * 0.5f);
    EXPECT_EQ(records[0]->loops, 0);
    EXPECT_FALSE(muteCalls.isEmpty());
}

TEST_F(SoundTest, LoopingCueFadesAtItsWindowEndAndStopsLater)
{
    CompanionSoundCue loop{0, s("purr"), 1.7, 500.0, std::nullopt};
    scheduleAt({loop});
    clock->advance(20ms);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]->loops, -1);
    EXPECT_FLOAT_EQ(records[0]->volume, 0.9f);
    position = 520;
    clock->advance(20ms);
    ASSERT_TRUE(records[0]->fade);
    EXPECT_DOUBLE_EQ(records[0]->fade->second, 0.2);
    EXPECT_FALSE(records[0]->stopped);
    position = 720;
    clock->advance(20ms);
    EXPECT_TRUE(records[0]->stopped);
}

TEST_F(SoundTest, SpeakingStopsCuesAndAClipGoingBackReplaysThem)
{
    CompanionSoundCue tap{0, s("tap"), std::nullopt, std::nullopt, 1000.0};
    scheduleAt({tap});
    clock->advance(20ms);
    ASSERT_EQ(records.size(), 1);
    sound->setSpeaking(true);
    EXPECT_TRUE(records[0]->stopped);
    sound->setSpeaking(false);
    position = 400;
    clock->advance(20ms);
    EXPECT_EQ(records.size(), 1);
    position = 10; // looped
    clock->advance(20ms);
    EXPECT_EQ(records.size(), 2);
}

TEST_F(SoundTest, ClockEndsWhenThePositionIsGoneAndVolumeIsClamped)
{
    CompanionSoundCue tap{0, s("tap"), std::nullopt, 2000.0, std::nullopt};
    scheduleAt({tap});
    clock->advance(20ms);
    ASSERT_EQ(records.size(), 1);
    sound->setVolume(qQNaN());
    EXPECT_FLOAT_EQ(sound->volume(), 0.9f);
    sound->setVolume(-1);
    EXPECT_FLOAT_EQ(records[0]->volume, 0.0f);
    position.reset();
    clock->advance(20ms);
    EXPECT_TRUE(records[0]->stopped);
    EXPECT_EQ(sound->livePlayers(), 0);
}

TEST_F(SoundTest, FailedFetchRaisesTheFlagUntilReinstalled)
{
    sound->install(JSONValue::decode(R"({"samples": {"gone": "https://cdn/missing.wav"}})"),
                   [](QString) -> QCoro::Task<QByteArray> {
                       throw std::runtime_error("gone");
                       co_return QByteArray();
                   });
    EXPECT_TRUE(sound->failed());
    sound->install(std::nullopt, [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray("x"); });
    EXPECT_FALSE(sound->failed());
    EXPECT_TRUE(sound->bank().isEmpty());
}

TEST(CompanionPlaybackCoreSound, ClipAudioIsHeardOnlyAfterItsMotionOnset)
{
    auto clock = std::make_shared<ManualClock>();
    auto players = std::make_shared<FakeSlotPlayerFactory>(clock);
    CompanionPlaybackCore core(std::make_shared<testing::FakePlanner>(), testing::testStyle(), players, clock,
                               [](const QByteArray&) -> std::unique_ptr<CuePlayback> { return nullptr; });
    ClientClip wave;
    wave.kind = s("wave");
    wave.status = s("ready");
    wave.hasAudio = true;
    wave.motionOnsetMs = 1200;
    wave.durationMs = 3000;
    core.setClips({{s("wave"), wave}});
    core.setFiles({{s("wave"), QUrl::fromLocalFile(s("/clips/wave.mp4"))}});
    core.claim(QUuid::createUuid(), false);
    core.setMuted(false);
    EXPECT_TRUE(core.sound().isEnabled());
    CompanionPlayback::PlayOptions options;
    options.immediate = true;
    ASSERT_TRUE(testing::launch(core.play(s("wave"), options))->succeeded());
    FakeSlotPlayer* player = players->players[0];
    clock->advance(20ms);
    EXPECT_TRUE(player->isMuted());
    player->setTime(1.3);
    clock->advance(20ms);
    EXPECT_FALSE(player->isMuted());
    core.setSpeechActive(true);
    EXPECT_TRUE(core.sound().isSpeaking());
    clock->advance(20ms);
    EXPECT_TRUE(player->isMuted());
}

} // namespace
} // namespace palvine
