#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineMedia/Sound/PrivateVoiceFile.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Core/PalvineError.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace palvine {
namespace {

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// This machine has no sound device, so the voice's output is a stand-in whose heard position the
// test moves; it keeps what it was given.
class FakeVoiceOutput final : public VoiceOutput {
public:
    struct Block {
        qint64 start;
        qsizetype count;
    };
    QList<Block> blocks;
    bool running = false;
    bool startable = true;
    qint64 played = 0;
    float lastVolume = -1;

    void schedule(qint64 startSample, QVector<float> samples) override { blocks.append({startSample, samples.size()}); }
    bool start() override { return running = startable; }
    bool isRunning() const override { return running; }
    void stop() override
    {
        running = false;
        played = 0;
        blocks.clear();
    }
    qint64 playedSamples() const override { return played; }
    void setVolume(float volume) override { lastVolume = volume; }

    void hear(qint64 samples)
    {
        played = samples;
        emit advanced();
    }
};

QByteArray pcm(int samples, qint16 value = 8000)
{
    QByteArray bytes;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = i % 2 ? value : qint16(-value);
        bytes.append(char(v & 0xff));
        bytes.append(char((v >> 8) & 0xff));
    }
    return bytes;
}

ChatEvent llmReply()
{
    ChatReply reply;
    reply.source = s("llm");
    return ChatEvent::reply(reply);
}

struct PlayerFixture {
    explicit PlayerFixture(bool presentation)
    {
        auto fake = std::make_unique<FakeVoiceOutput>();
        output = fake.get();
        player = std::make_unique<PCMPlayer>(presentation, std::move(fake), clock);
    }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakeVoiceOutput* output = nullptr;
    std::unique_ptr<PCMPlayer> player;
};

TEST(PCMPlayer, HoldsAudioUntilAdmittedThenPlaysItInOrder)
{
    PlayerFixture f(false);
    f.player->consume(ChatEvent::opened());
    f.player->consume(ChatEvent::audio(pcm(2400)));
    EXPECT_EQ(f.player->state(), PCMPlayer::State::pending);
    EXPECT_TRUE(f.output->blocks.isEmpty());

    f.player->consume(ChatEvent::speechAdmitted());
    ASSERT_EQ(f.output->blocks.size(), 1);
    EXPECT_EQ(f.output->blocks[0].start, 0);
    f.player->consume(ChatEvent::audio(pcm(2400).left(1201))); // an odd byte waits for the next chunk
    f.player->consume(ChatEvent::audio(pcm(2400).mid(1201)));
    ASSERT_EQ(f.output->blocks.size(), 3);
    EXPECT_EQ(f.output->blocks[1].start + f.output->blocks[1].count, f.output->blocks[2].start);
    EXPECT_EQ(f.player->state(), PCMPlayer::State::playing);

    f.player->consume(ChatEvent::audioEnd());
    ASSERT_TRUE(f.player->timeline().endAt);
    EXPECT_DOUBLE_EQ(*f.player->timeline().endAt, 0.2);
    f.output->hear(4800);
    EXPECT_EQ(f.player->state(), PCMPlayer::State::ended);
}

TEST(PCMPlayer, CurrentTimeCountsOnlyWhatWasHeard)
{
    PlayerFixture f(false);
    f.player->consume(ChatEvent::speechAdmitted());
    f.player->consume(ChatEvent::audio(pcm(24000)));
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 0);
    f.output->hear(12000);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 0.5);
    // A chunk arriving late starts where the voice is heard now, not in the past.
    f.output->hear(30000);
    f.player->consume(ChatEvent::audio(pcm(240)));
    EXPECT_EQ(f.output->blocks.last().start, 30000);
}

TEST(PCMPlayer, RefusesStreamsThatHoldOrScheduleTooMuch)
{
    {
        PlayerFixture f(false);
        f.player->consume(ChatEvent::audio(QByteArray(PCMPlayer::maxHeldBytes, 0)));
        EXPECT_THROW(f.player->consume(ChatEvent::audio(QByteArray(2, 0))), PalvineError);
        EXPECT_EQ(f.player->state(), PCMPlayer::State::aborted);
    }
    {
        PlayerFixture f(false);
        f.player->consume(ChatEvent::speechAdmitted());
        const QByteArray minute(60 * 24000 * 2, 0);
        for (int i = 0; i < 3; ++i)
            f.player->consume(ChatEvent::audio(minute));
        EXPECT_THROW(f.player->consume(ChatEvent::audio(QByteArray(2, 0))), PalvineError);
        EXPECT_EQ(f.player->state(), PCMPlayer::State::aborted);
    }
    {
        PlayerFixture f(false);
        f.player->consume(ChatEvent::audio(QByteArray(3, 0)));
        try {
            f.player->consume(ChatEvent::audioEnd());
            ADD_FAILURE() << "an odd byte count must be refused";
        } catch (const PalvineError& error) {
            EXPECT_EQ(error.kind(), PalvineError::Kind::invalidPCM);
        }
    }
}

TEST(PCMPlayer, OtherRepliesAbortAndOpenedStartsAfresh)
{
    PlayerFixture f(false);
    ChatReply scripted;
    scripted.source = s("script");
    f.player->consume(ChatEvent::reply(scripted));
    EXPECT_EQ(f.player->state(), PCMPlayer::State::aborted);
    f.player->consume(ChatEvent::audio(pcm(240)));
    f.player->consume(ChatEvent::speechAdmitted());
    EXPECT_TRUE(f.output->blocks.isEmpty());
    f.player->consume(ChatEvent::opened());
    f.player->consume(llmReply());
    f.player->consume(ChatEvent::audio(pcm(240)));
    EXPECT_EQ(f.output->blocks.size(), 1);
}

TEST(PCMPlayer, WaitsForTheSpeakingFrame)
{
    for (const bool shown : {true, false}) {
        PlayerFixture f(true);
        f.player->consume(ChatEvent::speechAdmitted());
        f.player->consume(ChatEvent::audio(pcm(240)));
        EXPECT_TRUE(f.player->isHoldingForPresentation());
        EXPECT_TRUE(f.output->blocks.isEmpty());
        auto outcome =
            testing::launch(f.player->awaitPresentation([shown]() -> QCoro::Task<bool> { co_return shown; }));
        ASSERT_TRUE(outcome->done);
        if (shown) {
            EXPECT_TRUE(outcome->succeeded());
            EXPECT_EQ(f.output->blocks.size(), 1);
        } else {
            EXPECT_EQ(palvineError(outcome->error)->message(), s("speech_frame_unavailable"));
            EXPECT_EQ(f.player->state(), PCMPlayer::State::aborted);
        }
    }
}

TEST(PCMPlayer, FirstPlaybackIsNotedWhenTheVoiceIsHeard)
{
    PlayerFixture f(false);
    f.player->consume(ChatEvent::speechAdmitted());
    f.player->consume(ChatEvent::audio(pcm(2400)));
    f.clock->advance(std::chrono::milliseconds(20));
    EXPECT_FALSE(f.player->firstHeard());
    f.output->hear(100);
    f.clock->advance(std::chrono::milliseconds(5));
    ASSERT_TRUE(f.player->firstHeard());
    EXPECT_EQ(*f.player->firstHeard(), std::chrono::milliseconds(25));
}

TEST(PrivateVoiceFile, IsPrivateExclusiveAndRemoved)
{
    QString path;
    {
        PrivateVoiceFile file(QByteArray("RIFF"));
        path = file.path();
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        QFile reader(path);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.readAll(), QByteArray("RIFF"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(PCMPlayer, PlaysAWholeClipAndKnowsItsEnd)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(s("voice.wav"));
    QProcess ffmpeg;
    ffmpeg.start(s("ffmpeg"), {s("-loglevel"), s("error"), s("-f"), s("lavfi"), s("-i"),
                               s("sine=frequency=300:duration=0.5:sample_rate=48000"), s("-ac"), s("2"), wav});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    PlayerFixture f(false);
    auto outcome = testing::launch(f.player->playFile(file.readAll()));
    ASSERT_TRUE(testing::pump([&] { return outcome->done; }, nullptr, 10000));
    if (auto error = palvineError(outcome->error))
        ADD_FAILURE() << error->what();
    ASSERT_TRUE(outcome->succeeded());
    ASSERT_TRUE(f.player->timeline().endAt);
    EXPECT_NEAR(*f.player->timeline().endAt, 0.5, 0.03);
    EXPECT_EQ(f.player->state(), PCMPlayer::State::playing);
    EXPECT_TRUE(f.player->hadAudio());

    PlayerFixture broken(false);
    auto refused = testing::launch(broken.player->playFile(QByteArray("not audio at all")));
    ASSERT_TRUE(testing::pump([&] { return refused->done; }, nullptr, 10000));
    EXPECT_TRUE(refused->error);
}

} // namespace
} // namespace palvine
