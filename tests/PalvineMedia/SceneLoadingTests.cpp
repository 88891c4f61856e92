#include "PalvineMedia/Speech/SpeechMotion.h"
#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineMedia/MediaTestSupport.h"
#include "tests/support/ClipFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using testing::ClipFixture;
using testing::launch;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

QString text(const char* key)
{
    return NativeCopy::text(s(key), NativeCopy::locale());
}

// The application's scene media over the media cache is not this module's; a table of local files
// stands in for it, with real files so that the readiness proof decodes them.
class TableSource final : public CompanionMediaSource {
public:
    QHash<QString, QString> files;
    QStringList asked;

    QCoro::Task<QUrl> localFile(QString address) override
    {
        asked.append(address);
        if (!files.contains(address))
            throw std::runtime_error("not found");
        co_return QUrl::fromLocalFile(files.value(address));
    }
    QCoro::Task<std::optional<QString>> digest(QUrl file) override
    {
        QFile reader(file.toLocalFile());
        if (!reader.open(QIODevice::ReadOnly))
            co_return std::nullopt;
        co_return SpeechMotionReview::sha256Hex(reader.readAll());
    }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips = new ClipFixture;
        idle = clips->h264(s("idle"), s("blue"), 64, 64, 0.2);
        speak = clips->h264(s("speak"), s("red"), 64, 64, 0.2);
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    SceneLoadingTest()
    {
        auto style = testing::testStyle();
        style.fullLoadOrder =
            QStringList{s("idle"),       s("enter_scene"),      s("exit_scene"),   s("blink_lookaround"),
                        s("speak_loop"), s("react_pet_gentle"), s("happy_excited")};
        core = std::make_unique<CompanionPlaybackCore>(planner, style, players, clock);
        core->arrival().setDefaults(&defaults);
        core->claim(QUuid::createUuid(), false);
        source->files.insert(s("https://cdn/idle.mp4"), idle.path);
        source->files.insert(s("https://cdn/speak.mp4"), speak.path);
    }

    static ClientClip clip(const char* kind, const char* url, const char* status = "ready")
    {
        ClientClip result;
        result.kind = s(kind);
        result.status = s(status);
        result.url = s(url);
        result.durationMs = 200;
        return result;
    }

    static QString digestOf(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return SpeechMotionReview::sha256Hex(file.readAll());
    }

    void run(QCoro::Task<void> task)
    {
        auto outcome = launch(std::move(task));
        ASSERT_TRUE(testing::pump([&] { return outcome->finished; }, nullptr, 20000));
    }

    static inline ClipFixture* clips = nullptr;
    static inline ClipFixture::Clip idle, speak;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<testing::FakePlanner> planner = std::make_shared<testing::FakePlanner>();
    std::shared_ptr<FakeSlotPlayerFactory> players = std::make_shared<FakeSlotPlayerFactory>(clock);
    std::shared_ptr<TableSource> source = std::make_shared<TableSource>();
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(s("defaults.json"))};
    std::unique_ptr<CompanionPlaybackCore> core;
};

TEST_F(SceneLoadingTest, LoadsIdleFirstStartsItAndReviewsTheSpeakLoop)
{
    ClientScene scene;
    scene.id = s("s1");
    ClientClip speaking = clip("speak_loop", "https://cdn/speak.mp4");
    speaking.speechMotion = SpeechMotion{digestOf(speak.path), digestOf(idle.path), {{0, 100}, {50, 20}}, {{100, 200}}};
    scene.clips = {clip("wave", "https://cdn/wave.mp4", "pending"), speaking, clip("idle", "https://cdn/idle.mp4"),
                   clip("get_up", "https://cdn/idle.mp4")};
    run(core->loadScene(scene, {}, source));

    EXPECT_EQ(source->asked, (QStringList{s("https://cdn/idle.mp4"), s("https://cdn/speak.mp4")}));
    EXPECT_EQ(core->readyKinds(), (QSet<QString>{s("idle"), s("speak_loop")}));
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_EQ(core->idleDigest(), digestOf(idle.path));
    ASSERT_TRUE(core->verifiedSpeechMotion());
    EXPECT_EQ(*core->verifiedSpeechMotion(), (ReviewedSpeechWindows{{{0, 100}}, {{100, 200}}}));
    EXPECT_TRUE(core->downloadingKinds().isEmpty());
}

TEST_F(SceneLoadingTest, FailuresSaySoAndStaleRunsRecordNothing)
{
    const QString broken = folder.filePath(s("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no movie");
    file.close();
    source->files.insert(s("https://cdn/broken.mp4"), broken);
    ClientScene scene;
    scene.clips = {clip("idle", "https://cdn/broken.mp4")};
    run(core->loadScene(scene, {}, source));
    EXPECT_TRUE(core->readyKinds().isEmpty());
    EXPECT_EQ(core->statusText(), text("shell.still_image_no_loaded_footage_yet"));

    core->resetMedia();
    scene.clips = {clip("idle", "https://cdn/missing.mp4"), clip("speak_loop", "https://cdn/speak.mp4")};
    run(core->loadScene(scene, {}, source));
    EXPECT_EQ(core->readyKinds(), QSet<QString>{s("speak_loop")});
    EXPECT_EQ(core->statusText(), text("shell.video_unavailable_keeping_the_actual_still_frame"));

    // A reset while a fetch is under way: the fetched file is not recorded.
    core->resetMedia();
    scene.clips = {clip("idle", "https://cdn/idle.mp4")};
    auto outcome = launch(core->loadScene(scene, {}, source));
    core->resetMedia();
    ASSERT_TRUE(testing::pump([&] { return outcome->finished; }, nullptr, 20000));
    EXPECT_TRUE(core->readyKinds().isEmpty());
}

TEST_F(SceneLoadingTest, SceneMediaShowsThePosterBringsTheCompanionInAndReadsTheMatte)
{
    QImage still(QSize(32, 18), QImage::Format_RGB32);
    still.fill(Qt::red);
    const QString poster = folder.filePath(s("poster.png"));
    const QString empty = folder.filePath(s("empty.png"));
    ASSERT_TRUE(still.save(poster) && still.save(empty));
    source->files.insert(s("https://cdn/poster.png"), poster);
    source->files.insert(s("https://cdn/empty.png"), empty);
    source->files.insert(s("https://cdn/alpha.png"), poster);
    ClientScene scene;
    scene.id = s("s1");
    scene.keyframeUrl = s("https://cdn/poster.png");
    scene.emptyKeyframeUrl = s("https://cdn/empty.png");
    scene.alphaUrl = s("https://cdn/alpha.png");
    scene.clips = {clip("idle", "https://cdn/idle.mp4")};
    core->arrival().begin(s("user"), s("mia"), core->generation(), s("cat"), false);
    QList<QUrl> posters;
    auto outcome = launch(core->loadSceneMedia(
        scene, std::nullopt, {}, core->generation(), false, {}, source,
        [](const QUrl& file) { return QImage(file.toLocalFile()); },
        [&](const QUrl& file) {
            posters.append(file);
            return true;
        }));
    ASSERT_TRUE(testing::pump([&] { return outcome->finished; }, clock.get(), 20000));
    EXPECT_EQ(posters, QList<QUrl>{QUrl::fromLocalFile(poster)});
    EXPECT_EQ(core->arrival().phase(), CompanionArrival::Phase::settled);
    EXPECT_EQ(core->currentKind(), s("idle"));
    EXPECT_TRUE(core->hasEmptyFrame());
    ASSERT_TRUE(core->touchMatte());
    EXPECT_TRUE(core->touchMatte()->isOpaque(0.5, 0.5));
    EXPECT_TRUE(core->referencedFiles().contains(QUrl::fromLocalFile(empty)));

    ClientScene bare;
    auto none =
        launch(core->loadSceneMedia(bare, std::nullopt, {}, core->generation(), false, {}, source, nullptr, nullptr));
    ASSERT_TRUE(testing::pump([&] { return none->finished; }, clock.get(), 20000));
    EXPECT_EQ(core->statusText(), text("shell.still_image_no_delivered_footage_yet"));
}

TEST_F(SceneLoadingTest, PreparationPlansSoundsAndLayoutNamesTheRoom)
{
    ClientScene scene;
    scene.id = s("scene-7");
    scene.roomId = s("moon-night");
    scene.lookId = s("base");
    scene.width = 0;
    scene.height = 0;
    scene.clips = {clip("idle", "https://cdn/idle.mp4"), clip("wave", "https://cdn/wave.mp4")};
    std::optional<int> generation;
    auto prepared = [&]() -> QCoro::Task<void> {
        generation = co_await core->prepareScene(
            scene, {}, s("cat@2"), JSONValue::decode(R"({"samples": {"purr": "https://cdn/purr.wav"}})"), false, {},
            [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray("x"); });
    };
    run(prepared());
    EXPECT_EQ(generation, core->generation());
    EXPECT_EQ(core->soundPlans().keys().size(), 2);
    EXPECT_EQ(core->sound().bank().size(), 1);
    EXPECT_EQ(core->roomID(), s("moon-night"));
    EXPECT_EQ(core->sceneID(), s("scene-7"));

    core->applySceneLayout(scene, std::nullopt);
    EXPECT_DOUBLE_EQ(core->aspectRatio(), 1.0);
    EXPECT_EQ(core->sceneLabel(), text("shell.moon_night"));
    scene.roomId = s("MOON-NIGHT");
    core->applySceneLayout(scene, std::nullopt);
    EXPECT_EQ(core->sceneLabel(), text("shell.private_space"));
    core->applySceneLayout(std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(core->aspectRatio(), 16.0 / 9.0);

    const int before = core->generation();
    const QUuid lease = core->mediaLease();
    core->resetMedia();
    core->resetMedia();
    EXPECT_EQ(core->generation(), before + 2);
    EXPECT_NE(core->mediaLease(), lease);
}

} // namespace
} // namespace palvine
