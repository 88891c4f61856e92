#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "PalvineMedia/Workout/CompanionWorkoutPlayback.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineMedia/MediaTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;
using testing::launch;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

ClientClip clip(const char* kind, std::optional<QString> posture = std::nullopt)
{
    ClientClip result;
    result.kind = s(kind);
    result.status = s("ready");
    result.url = s("https://cdn/") + s(kind) + s(".mp4");
    result.durationMs = 1000;
    result.posture = posture;
    return result;
}

ClientScene scene(const char* id, const char* room, const char* look, QList<ClientClip> clips)
{
    ClientScene result;
    result.id = s(id);
    result.roomId = s(room);
    result.lookId = s(look);
    result.emptyKeyframeUrl = s("https://cdn/empty.png");
    result.clips = std::move(clips);
    return result;
}

class WorkoutTest : public ::testing::Test {
protected:
    WorkoutTest()
    {
        core = std::make_unique<CompanionPlaybackCore>(std::make_shared<testing::FakePlanner>(), testing::testStyle(),
                                                       players, clock);
        core->arrival().setDefaults(&defaults);
        QHash<QString, QUrl> files;
        for (const char* kind : {"idle", "exit_scene", "enter_scene", "gym_rest", "plank_in", "plank_out"})
            files.insert(s(kind), QUrl::fromLocalFile(s("/clips/") + s(kind)));
        core->setFiles(files);
        core->claim(QUuid::createUuid(), false);
        origin = scene("home", "den", "base", {clip("exit_scene"), clip("enter_scene"), clip("idle")});
        auto prepared = launch([this]() -> QCoro::Task<void> {
            co_await core->prepareScene(origin, {}, s("cat"), std::nullopt, true, {},
                                        [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); });
        }());
        EXPECT_TRUE(prepared->succeeded());
        catalog.gym = scene("gym", "gym", "base",
                            {clip("exit_scene"), clip("enter_scene"), clip("gym_rest"), clip("plank_in"),
                             clip("plank_out"), clip("plank_rest", s("plank"))});
        catalog.stations.insert(s("plank"), WorkoutStation{s("plank_in"), s("plank_out"), s("plank_rest")});
        workout = std::make_unique<CompanionWorkoutPlayback>(
            core.get(), origin, QList<ClientScene>{origin}, catalog,
            [this](ClientScene target, std::optional<QString>, bool hop) -> QCoro::Task<void> {
                travels.append(target.id + (hop ? s("/hop") : QString()));
                co_return;
            });
    }

    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            clock->advance(20ms);
        }
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeSlotPlayerFactory> players = std::make_shared<FakeSlotPlayerFactory>(clock);
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(s("defaults.json"))};
    std::unique_ptr<CompanionPlaybackCore> core;
    ClientScene origin;
    WorkoutCatalog catalog;
    std::unique_ptr<CompanionWorkoutPlayback> workout;
    QStringList travels;
};

TEST_F(WorkoutTest, StartGuards)
{
    EXPECT_FALSE(workout->start(s("park"))); // no such place
    core->suspend();
    EXPECT_FALSE(workout->start(s("gym")));
    core->resume();
    ASSERT_TRUE(workout->start(s("gym")));
    EXPECT_FALSE(workout->start(s("gym"))); // already running
    EXPECT_TRUE(core->isWorkoutActive());
    EXPECT_FALSE(workout->error());
}

TEST_F(WorkoutTest, WalksToThePlaceLoopsTheRestAndComesHome)
{
    ASSERT_TRUE(workout->start(s("gym")));
    settle();
    EXPECT_EQ(travels, QStringList{s("gym")});
    EXPECT_EQ(workout->stage(), WorkoutPlaybackState::Stage::arrived);
    EXPECT_EQ(core->currentKind(), s("gym_rest"));
    EXPECT_FALSE(workout->hasWorker());

    workout->end();
    settle();
    EXPECT_EQ(travels, (QStringList{s("gym"), s("home")}));
    EXPECT_FALSE(workout->state());
    EXPECT_FALSE(core->isWorkoutActive());
}

TEST_F(WorkoutTest, FinishBringsTheCompanionHomeAndSaysSo)
{
    ASSERT_TRUE(workout->start(s("gym")));
    settle();
    std::optional<bool> finished;
    auto waiting = launch([&]() -> QCoro::Task<void> { finished = co_await workout->finish(); }());
    settle();
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(core->isWorkoutActive());
}

TEST_F(WorkoutTest, AMissingStationRestClipDoesNotSpinTheStepLoop)
{
    ASSERT_TRUE(workout->start(s("gym")));
    settle();
    workout->request(s("plank_rest")); // a bridge into the plank, then its rest clip, which has no file
    settle();
    ASSERT_EQ(core->currentKind(), s("plank_in"));
    players->players[size_t(core->current())]->end();
    settle();
    EXPECT_EQ(workout->state()->posture, s("plank"));
    EXPECT_TRUE(workout->error());
    EXPECT_FALSE(workout->hasWorker()); // the loop ended instead of asking for the same clip forever
    EXPECT_TRUE(core->isWorkoutActive());
}

} // namespace
} // namespace palvine
