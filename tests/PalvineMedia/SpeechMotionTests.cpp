#include "PalvineMedia/Speech/SpeechMotion.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace palvine {
namespace {

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

std::vector<float> tone(int samples, float amplitude)
{
    std::vector<float> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        values[size_t(i)] = amplitude * float(std::sin(i * 0.3));
    return values;
}

TEST(SpeechTimeline, SplitsVoiceAndPausesAndSnapshotsThem)
{
    SpeechTimeline timeline;
    const auto voice = tone(24000 / 2, 0.5f);    // 0.5 s of voice
    const std::vector<float> silence(24000 / 4); // 0.25 s pause
    timeline.append(voice.data(), qsizetype(voice.size()), 0, 24000);
    timeline.append(silence.data(), qsizetype(silence.size()), 0.5, 24000);
    timeline.append(voice.data(), qsizetype(voice.size()), 0.75, 24000);
    EXPECT_EQ(timeline.snapshot(0.1).state, s("voice"));
    const SpeechSnapshot pause = timeline.snapshot(0.6);
    EXPECT_EQ(pause.state, s("quiet"));
    ASSERT_TRUE(pause.quiet);
    EXPECT_NEAR(pause.quiet->start, 0.5, 0.021);
    EXPECT_EQ(timeline.snapshot(0.1).nextQuiet, pause.quiet);
    EXPECT_EQ(timeline.snapshot(1.4).state, s("buffering"));
    EXPECT_EQ(timeline.snapshot(-0.1).state, s("pending"));

    timeline.finish();
    ASSERT_TRUE(timeline.endAt);
    EXPECT_DOUBLE_EQ(*timeline.endAt, 1.25);
    EXPECT_EQ(timeline.snapshot(1.25).state, s("ended"));
    const auto spans = timeline.spans.size();
    timeline.append(voice.data(), qsizetype(voice.size()), 1.25, 24000);
    EXPECT_EQ(timeline.spans.size(), spans);
}

TEST(SpeechTimeline, AGapBetweenBlocksStartsUnvoiced)
{
    SpeechTimeline timeline;
    const auto voice = tone(240, 0.5f); // 10 ms
    timeline.append(voice.data(), 240, 0, 24000);
    EXPECT_EQ(timeline.spans.size(), 0);
    timeline.append(voice.data(), 240, 0.011, 24000); // 1 ms late: the open window closes
    EXPECT_EQ(timeline.spans.size(), 1);
    EXPECT_FALSE(timeline.voiced && timeline.duration == 0);
}

TEST(SpeechWindowMath, WindowsAndRates)
{
    const SpeechWindows windows{{1000, 1400}, {-5, 10}, {100}, {2900, 3100}};
    EXPECT_TRUE(SpeechWindowMath::contains(windows, 1000, 3000));
    EXPECT_FALSE(SpeechWindowMath::contains(windows, 1400, 3000));
    EXPECT_FALSE(SpeechWindowMath::contains(windows, 3000, 3000)); // ends after the clip
    EXPECT_FALSE(SpeechWindowMath::contains(windows, 0, 3000));

    struct Case {
        double position;
        double leadMs;
        double rate;
    };
    const QList<Case> cases{
        {700, 59, 1.0},                   // too close to steer
        {700, 601, 1.0},                  // too far
        {800, 300, 1.0},                  // reached at rate 1
        {950, 100, 1.0},                  // inside the window at rate 1
        {1050, 380, 350.0 / 380 - 0.001}, // slows to land just before the end
        {600, 370, 400.0 / 370},          // speeds up to reach the start
        {500, 400, 1.0},                  // would need 1.25: ignored
    };
    for (const auto& testCase : cases)
        EXPECT_NEAR(SpeechWindowMath::rate({{1000, 1400}}, testCase.position, 3000, testCase.leadMs), testCase.rate,
                    1e-9)
            << testCase.position << " " << testCase.leadMs;

    SpeechWindows many(257, QList<double>{0, 10});
    EXPECT_TRUE(SpeechWindowMath::validWindows(many, 3000).isEmpty());
    EXPECT_EQ(SpeechWindowMath::validWindows({{0, 10}, {20, 5}, {qQNaN(), 4}}, 3000), (SpeechWindows{{0, 10}}));
}

TEST(SpeechMotionReview, TrustsOnlyWindowsOfThePlayedFiles)
{
    const QString digest = SpeechMotionReview::sha256Hex("speak");
    const QString idle = SpeechMotionReview::sha256Hex("idle");
    SpeechMotion motion{digest, idle, {{100, 200}}, {{300, 400}}};
    EXPECT_EQ(SpeechMotionReview::review(motion, digest, idle, 1000),
              (ReviewedSpeechWindows{{{100, 200}}, {{300, 400}}}));
    EXPECT_EQ(SpeechMotionReview::review(motion, digest, digest, 1000), (ReviewedSpeechWindows{{{100, 200}}, {}}));
    EXPECT_EQ(SpeechMotionReview::review(motion, digest.left(63), idle, 1000), ReviewedSpeechWindows());
    EXPECT_EQ(SpeechMotionReview::review(motion, digest, idle, qQNaN()), ReviewedSpeechWindows());
    EXPECT_EQ(digest.size(), 64);
}

TEST(SpeechMotionClock, SlewsHoldsOnceAndRecovers)
{
    SpeechMotionClock clock;
    ReviewedSpeechWindows windows{{{1000, 1400}}, {}};
    SpeechSnapshot voice;
    voice.now = 1.0;
    voice.state = s("voice");
    voice.nextQuiet = SpeechSpan{1.2, 1.6, false}; // wants the slowest rate

    auto step = clock.step(voice, windows, 1220, 3000, 0, 1.0);
    EXPECT_NEAR(step.rate, 1.0 - 0.0064, 1e-12);
    step = clock.step(voice, windows, 1220, 3000, 20, step.rate);
    EXPECT_NEAR(step.rate, 1.0 - 0.0064 - 0.008, 1e-12);
    step = clock.step(voice, windows, 1220, 3000, 270, step.rate); // 250 ms later: at most 0.04
    EXPECT_NEAR(step.rate, 1.0 - 0.0064 - 0.008 - 0.04, 1e-12);
    EXPECT_EQ(clock.step(voice, windows, 790, 3000, 200, 0.95), SpeechMotionStep::play(0.95)); // time went back

    SpeechSnapshot quiet;
    quiet.now = 1.25;
    quiet.state = s("quiet");
    quiet.quiet = SpeechSpan{1.2, 1.6, false};
    EXPECT_EQ(clock.step(quiet, windows, 1100, 3000, 300, 1.0), SpeechMotionStep::hold());
    EXPECT_EQ(clock.step(quiet, windows, 1100, 3000, 400, 0.0), SpeechMotionStep::hold());
    const auto released = clock.step(quiet, windows, 1100, 3000, 460, 0.0); // 160 ms: the hold ends
    EXPECT_EQ(released.kind, SpeechMotionStep::Kind::play);
    EXPECT_GE(released.rate, 0.9);
    EXPECT_EQ(clock.step(quiet, windows, 1100, 3000, 480, 1.0).kind, SpeechMotionStep::Kind::play); // never twice

    EXPECT_EQ(SpeechMotionClock().step(quiet, windows, qQNaN(), 3000, 0, 1.0), SpeechMotionStep::play(1.0));
}

TEST(FakeCompanionPlayback, RecordsRequestsForCallersTests)
{
    FakeCompanionPlayback playback;
    playback.claim(QUuid::createUuid(), false);
    CompanionPlayback::PlayOptions options;
    bool visible = false;
    options.onVisible = [&] { visible = true; };
    auto outcome = testing::launch(playback.play(s("wave"), options));
    EXPECT_TRUE(outcome->succeeded());
    EXPECT_TRUE(visible);
    EXPECT_EQ(playback.currentKind(), s("wave"));
    playback.playFailure = std::make_exception_ptr(testing::NotReadyError());
    EXPECT_FALSE(testing::launch(playback.play(s("idle"), options))->succeeded());
    EXPECT_EQ(playback.plays.size(), 2);
}

} // namespace
} // namespace palvine
