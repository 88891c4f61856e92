#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "PalvineModels/Core/PalvineError.h"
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

ClientScene sceneOf(const char* id, const char* room, const char* look)
{
    ClientScene scene;
    scene.id = s(id);
    scene.roomId = s(room);
    scene.lookId = s(look);
    return scene;
}

class SceneChangeTest : public ::testing::Test {
protected:
    SceneChangeTest()
    {
        core = make();
        staged = make();
        core->claim(QUuid::createUuid(), false);
        prepare(*core, sceneOf("den-base", "den", "base"), {"idle", "exit_scene", "look_out"}, "/old/");
        CompanionPlayback::PlayOptions immediate;
        immediate.immediate = true;
        EXPECT_TRUE(launch(core->play(s("idle"), immediate))->succeeded());
    }

    std::unique_ptr<CompanionPlaybackCore> make()
    {
        auto made = std::make_unique<CompanionPlaybackCore>(planner, testing::testStyle(), players, clock);
        made->arrival().setDefaults(&defaults);
        return made;
    }

    void prepare(CompanionPlaybackCore& target, const ClientScene& scene, std::initializer_list<const char*> kinds,
                 const char* folder)
    {
        QHash<QString, QUrl> files;
        for (const char* kind : kinds)
            files.insert(s(kind), QUrl::fromLocalFile(s(folder) + s(kind)));
        target.setFiles(files);
        QImage empty(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::darkGray);
        target.setEmptyFrame(empty);
        auto prepared = launch([&target, scene]() -> QCoro::Task<void> {
            co_await target.prepareScene(scene, {}, s("cat"), std::nullopt, true, {},
                                         [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); });
        }());
        EXPECT_TRUE(prepared->succeeded());
    }

    void endCurrentClip()
    {
        players->players[size_t(core->current() + 0)]->end();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            clock->advance(20ms);
        }
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<testing::FakePlanner> planner = std::make_shared<testing::FakePlanner>();
    std::shared_ptr<FakeSlotPlayerFactory> players = std::make_shared<FakeSlotPlayerFactory>(clock);
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(s("defaults.json"))};
    std::unique_ptr<CompanionPlaybackCore> core;
    std::unique_ptr<CompanionPlaybackCore> staged;
};

TEST_F(SceneChangeTest, LookChangeTakesTheNewMediaAsItsFirstClipStarts)
{
    prepare(*staged, sceneOf("den-party", "den", "party"), {"idle", "look_in"}, "/new/");
    int adopted = 0;
    auto change = launch(core->switchScene(staged.get(), sceneOf("den-party", "den", "party"), false, false, false,
                                           false, [&] { ++adopted; }));
    clock->advance(20ms);
    EXPECT_EQ(core->currentKind(), s("look_in"));
    EXPECT_EQ(adopted, 1);
    EXPECT_EQ(core->lookID(), s("party"));
    EXPECT_TRUE(core->isHandingOver());
    endCurrentClip();
    ASSERT_TRUE(change->succeeded());
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_EQ(core->file(s("idle")), QUrl::fromLocalFile(s("/new/idle")));
    EXPECT_FALSE(core->isHandingOver());
}

TEST_F(SceneChangeTest, WalkDissolvesTheEmptyRoomsAboveTheVideoAndWalksIn)
{
    prepare(*staged, sceneOf("park-base", "park", "base"), {"idle", "enter_scene"}, "/new/");
    planner->walkPlan = SceneWalkPlan{true, 400};
    auto change = launch(
        core->switchScene(staged.get(), sceneOf("park-base", "park", "base"), true, false, false, false, nullptr));
    clock->advance(20ms);
    EXPECT_EQ(planner->exitReadyAsked, QList<bool>{true});
    EXPECT_EQ(core->currentKind(), s("exit_scene"));
    endCurrentClip();
    // The dissolve: both empty rooms on the scene layers, the new one fading in.
    EXPECT_EQ(core->sceneFlow().phase(), SceneHandover::Phase::dissolve);
    EXPECT_EQ(core->sceneLayers()[0].opacity, 1.0);
    EXPECT_NEAR(core->sceneLayers()[1].presentedOpacity(clock->monotonicNow()), 0.05, 0.1);
    clock->advance(400ms);
    EXPECT_EQ(core->currentKind(), s("enter_scene"));
    EXPECT_EQ(core->sceneID(), s("park-base"));
    endCurrentClip();
    ASSERT_TRUE(change->succeeded());
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_EQ(core->sceneLayers()[0].opacity, 0.0); // blanked after the walk
}

TEST_F(SceneChangeTest, RefusalsAndTheInstantSwap)
{
    prepare(*staged, sceneOf("park-base", "park", "base"), {"enter_scene"}, "/new/");
    auto refused = launch(
        core->switchScene(staged.get(), sceneOf("park-base", "park", "base"), false, true, false, false, nullptr));
    EXPECT_TRUE(palvineError(refused->error));

    prepare(*staged, sceneOf("park-base", "park", "base"), {"idle"}, "/new/");
    planner->walkPlan = SceneWalkPlan{false, 0};
    auto required = launch(
        core->switchScene(staged.get(), sceneOf("park-base", "park", "base"), true, false, true, false, nullptr));
    bool notReady = false;
    try {
        if (required->error)
            std::rethrow_exception(required->error);
    } catch (const testing::NotReadyError&) {
        notReady = true;
    } catch (...) {
    }
    EXPECT_TRUE(notReady);

    bool adopted = false;
    auto swapped = launch(core->switchScene(staged.get(), sceneOf("park-base", "park", "base"), false, true, false,
                                            false, [&] { adopted = true; }));
    ASSERT_TRUE(swapped->succeeded());
    EXPECT_TRUE(adopted);
    EXPECT_EQ(core->current(), -1);
    EXPECT_EQ(core->roomID(), s("park"));
    EXPECT_EQ(core->file(s("idle")), QUrl::fromLocalFile(s("/new/idle")));
}

} // namespace
} // namespace palvine

namespace palvine {
namespace {

TEST_F(SceneChangeTest, AStagingCoreOfTheLiveOneIsBegunThenAdoptedInOneStep)
{
    const std::shared_ptr<CompanionPlayback> staging = core->makeStaging();
    staging->setFiles(
        {{s("idle"), QUrl::fromLocalFile(s("/new/idle"))}, {s("look_in"), QUrl::fromLocalFile(s("/new/look_in"))}});
    CompanionPlayback::SceneSetup setup;
    setup.scene = sceneOf("den-party", "den", "party");
    setup.kit = s("cat");
    const int before = staging->generation();
    auto begun = launch(staging->beginScene(setup, nullptr));
    ASSERT_TRUE(begun->succeeded());
    EXPECT_EQ(staging->generation(), before);
    EXPECT_EQ(staging->sceneID(), s("den-party"));

    int switched = 0;
    auto adopted = launch(core->adoptStage(staging, *setup.scene, false, false, false, false, [&] { ++switched; }));
    clock->advance(20ms);
    EXPECT_EQ(switched, 1);
    endCurrentClip();
    ASSERT_TRUE(adopted->succeeded());
    EXPECT_EQ(core->file(s("idle")), QUrl::fromLocalFile(s("/new/idle")));
    EXPECT_TRUE(core->mediaFiles().contains(s("/new/idle")));
    EXPECT_FALSE(core->mediaFiles().contains(s("/old/idle"))) << "the old scene's files are let go";
}

} // namespace
} // namespace palvine
