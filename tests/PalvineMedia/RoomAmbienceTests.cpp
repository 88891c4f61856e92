#include "PalvineMedia/Sound/RoomAmbience.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Records what the ambience asks of its loop players; no sound device exists on this machine.
struct FakeLoop final : CuePlayback {
    struct Record {
        float volume = 0;
        int loops = 0;
        bool playing = false;
        std::optional<std::pair<float, double>> fade;
    };
    explicit FakeLoop(std::shared_ptr<Record> r) : record(std::move(r)) {}
    float volume() const override { return record->volume; }
    void setVolume(float volume) override { record->volume = volume; }
    int numberOfLoops() const override { return record->loops; }
    void setNumberOfLoops(int loops) override { record->loops = loops; }
    bool isPlaying() const override { return record->playing; }
    bool play() override { return record->playing = true; }
    void setVolume(float volume, double fade) override { record->fade = std::make_pair(volume, fade); }
    void stop() override { record->playing = false; }
    std::shared_ptr<Record> record;
};

struct AmbienceFixture {
    AmbienceFixture()
    {
        ambience = std::make_unique<RoomAmbience>(
            [this](const QByteArray&) -> std::unique_ptr<CuePlayback> {
                auto record = std::make_shared<FakeLoop::Record>();
                records.append(record);
                return std::make_unique<FakeLoop>(record);
            },
            clock);
    }
    static RoomAmbience::Loader loader(QByteArray bytes)
    {
        return [bytes](QString) -> QCoro::Task<QByteArray> { co_return bytes; };
    }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QList<std::shared_ptr<FakeLoop::Record>> records;
    std::unique_ptr<RoomAmbience> ambience;
};

TEST(RoomAmbience, SoundsOnlyWhenEnabledAndActive)
{
    AmbienceFixture f;
    f.ambience->configure(s("https://cdn/rain.m4a"), AmbienceFixture::loader("rain"));
    f.ambience->setEnabled(true);
    EXPECT_TRUE(f.records.isEmpty());
    f.ambience->setActive(true);
    ASSERT_EQ(f.records.size(), 1);
    EXPECT_FLOAT_EQ(f.records[0]->volume, 0.3f);
    EXPECT_EQ(f.records[0]->loops, -1);
    EXPECT_TRUE(f.ambience->isPlaying());
    f.ambience->setActive(true); // same value: no restart
    EXPECT_EQ(f.records.size(), 1);
    f.ambience->setVolume(qInf());
    EXPECT_FLOAT_EQ(f.ambience->volume(), 0.3f);
    f.ambience->setVolume(2);
    EXPECT_FLOAT_EQ(f.records[0]->volume, 1.0f);
}

TEST(RoomAmbience, CrossFadesToAnotherRoom)
{
    AmbienceFixture f;
    f.ambience->setEnabled(true);
    f.ambience->setActive(true);
    f.ambience->configure(s("https://cdn/rain.m4a"), AmbienceFixture::loader("rain"));
    AmbienceFixture staged;
    staged.ambience->configure(s("https://cdn/fire.m4a"), AmbienceFixture::loader("fire"));
    f.ambience->adopt(*staged.ambience, true);
    ASSERT_EQ(f.records.size(), 2);
    EXPECT_EQ(f.records[0]->fade, std::make_optional(std::make_pair(0.0f, 0.6)));
    EXPECT_EQ(f.records[1]->fade, std::make_optional(std::make_pair(0.3f, 0.6)));
    EXPECT_TRUE(f.records[0]->playing);
    f.clock->advance(600ms);
    EXPECT_FALSE(f.records[0]->playing);
    EXPECT_TRUE(f.ambience->isPlaying());
    EXPECT_EQ(f.ambience->source(), s("https://cdn/fire.m4a"));
}

TEST(RoomAmbience, RefusedBytesRaiseTheFlag)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray(16 * 1024 * 1024 + 1, 'x')}) {
        AmbienceFixture f;
        f.ambience->setEnabled(true);
        f.ambience->setActive(true);
        f.ambience->configure(s("https://cdn/rain.m4a"), AmbienceFixture::loader(bytes));
        EXPECT_TRUE(f.ambience->failed());
        EXPECT_FALSE(f.ambience->isPlaying());
    }
}

} // namespace
} // namespace palvine
