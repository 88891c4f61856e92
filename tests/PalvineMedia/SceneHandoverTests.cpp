#include "PalvineMedia/Scene/SceneHandover.h"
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

TEST(SceneHandover, RunsStepsInOrderAndLetsGoOnEveryWayOut)
{
    SceneHandover flow;
    QList<std::optional<SceneHandover::Phase>> seen;
    QObject::connect(&flow, &SceneHandover::changed, [&] { seen.append(flow.phase()); });
    QStringList ran;
    const auto body = [&](const char* name) {
        return [&ran, name]() -> QCoro::Task<void> {
            ran.append(QString::fromLatin1(name));
            co_return;
        };
    };
    auto walked = launch(
        flow.handOver(true, [] { return true; }, body("exit"), body("dissolve"), body("enter"), body("fallback")));
    EXPECT_TRUE(walked->succeeded());
    EXPECT_EQ(ran, (QStringList{s("exit"), s("dissolve"), s("enter")}));
    EXPECT_FALSE(flow.isHandingOver());
    EXPECT_FALSE(flow.phase());

    ran.clear();
    seen.clear();
    EXPECT_TRUE(launch(flow.handOver(
                           false, [] { return true; }, body("exit"), body("dissolve"), body("enter"), body("fallback")))
                    ->succeeded());
    EXPECT_EQ(ran, QStringList{s("fallback")});
    EXPECT_FALSE(seen.contains(SceneHandover::Phase::exit));

    // A reset while a body runs: the call ends cancelled after that body and runs nothing more.
    ran.clear();
    auto clock = std::make_shared<ManualClock>();
    const auto slow = [&]() -> QCoro::Task<void> {
        ran.append(s("dissolve"));
        co_await clock->sleep(100ms);
    };
    auto reset = launch(flow.handOver(true, [] { return true; }, body("exit"), slow, body("enter"), body("fallback")));
    auto second = launch(flow.runSingleStep([] { return true; }, body("other")));
    EXPECT_TRUE(palvineError(second->error)); // a hand-over already holds the lease
    flow.reset();
    clock->advance(100ms);
    EXPECT_TRUE(reset->cancelled());
    EXPECT_FALSE(ran.contains(s("enter")));
    EXPECT_FALSE(flow.isHandingOver());
}

TEST(CompanionTrip, GoesAwayAndComesBackThroughSceneSteps)
{
    auto clock = std::make_shared<ManualClock>();
    auto players = std::make_shared<FakeSlotPlayerFactory>(clock);
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(s("defaults.json")));
    CompanionPlaybackCore core(std::make_shared<testing::FakePlanner>(), testing::testStyle(), players, clock);
    core.arrival().setDefaults(&defaults);
    QHash<QString, QUrl> files;
    for (const char* kind : {"idle", "enter_scene", "exit_scene"})
        files.insert(s(kind), QUrl::fromLocalFile(s("/clips/") + s(kind)));
    core.setFiles(files);
    const QUuid owner = QUuid::createUuid();
    core.claim(owner, false);
    CompanionPlayback::PlayOptions immediate;
    immediate.immediate = true;
    ASSERT_TRUE(launch(core.play(s("idle"), immediate))->succeeded());

    // Without the empty room's picture no trip can start.
    EXPECT_TRUE(testing::launch(core.setTripAway(true, owner))->error);
    EXPECT_FALSE(core.isTripTransition());
    core.setEmptyFrame(QImage(QSize(4, 4), QImage::Format_ARGB32_Premultiplied));

    auto away = launch(core.setTripAway(true, owner));
    EXPECT_TRUE(core.isTripTransition());
    EXPECT_TRUE(core.isHandingOver());
    EXPECT_EQ(core.currentKind(), s("exit_scene"));
    EXPECT_TRUE(launch(core.setTripAway(true, owner))->cancelled()); // a trip step already runs
    players->players[size_t(core.current())]->end();
    QCoreApplication::processEvents();
    clock->advance(20ms);
    ASSERT_TRUE(away->succeeded());
    EXPECT_TRUE(core.isTripAway());
    EXPECT_FALSE(core.isTripTransition());
    EXPECT_FALSE(core.isHandingOver());

    CompanionPlayback::PlayOptions ordinary;
    EXPECT_TRUE(palvineError(launch(core.play(s("idle"), ordinary))->error));

    auto back = launch(core.setTripAway(false, owner));
    EXPECT_EQ(core.currentKind(), s("enter_scene"));
    players->players[size_t(core.current())]->end();
    QCoreApplication::processEvents();
    clock->advance(20ms);
    ASSERT_TRUE(back->succeeded());
    EXPECT_FALSE(core.isTripAway());
    EXPECT_EQ(core.currentKind(), s("idle"));
}

} // namespace
} // namespace palvine
