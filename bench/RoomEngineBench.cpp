// One second of the room engine's driver for an idle companion (the first-meeting step, the tick sent
// to the engine, and the idle clip it asks for now and then), beside the engine's bare "dispatch" of
// the same tick. CPU time is the whole process's, so the engine thread's work counts too.
#include "BenchRatioReporter.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace palvine;

const QStringList kinds = {QStringLiteral("idle"),       QStringLiteral("idle_bounce"), QStringLiteral("idle_play"),
                           QStringLiteral("idle_sway"),  QStringLiteral("idle_smile"),  QStringLiteral("idle_look"),
                           QStringLiteral("touch_head"), QStringLiteral("happy"),       QStringLiteral("react_tap")};

CompanionDetail detail()
{
    const QByteArray json = R"({"pet":{"id":"pet_bench","name":"Bench","personality":"playful",
        "scene_id":"living_room","state":{"affection":42,"streak_days":1,"touches_day":"","touches_today":0},
        "settings":{},"created_at":"2024-04-28T09:30:00Z","day_count":1,"resolved_kit":"dog"},
        "scenes":[],"state_revision":1})";
    return coding::decode<CompanionDetail>(json, coding::wire);
}

void rawTick(benchmark::State& state)
{
    CompanionEngine engine;
    const QString id = QStringLiteral("BENCH-RAW");
    QCoro::waitFor(engine.call(QStringLiteral("bootstrap"),
                               QStringLiteral(R"({"id":"%1","kit":"dog","officialSlug":"","interactions":[],)"
                                              R"("sceneId":"living_room","personality":"playful","seed":7,)"
                                              R"("touchState":{},"state":{"affection":42,"annoyedUntil":null}})")
                                   .arg(id)));
    const QString loaded = MacAppModel::jsonStringArray(QSet<QString>(kinds.begin(), kinds.end())).jsonString();
    double at = 1.8e12;
    for (auto _ : state) {
        at += 1000;
        const QString input = QStringLiteral(R"({"id":"%1","event":{"type":"tick","at":%2,"dtMs":1000,"hour":14},)"
                                             R"("loadedKinds":%3})")
                                  .arg(id)
                                  .arg(at, 0, 'f', 0)
                                  .arg(loaded);
        benchmark::DoNotOptimize(QCoro::waitFor(engine.call(QStringLiteral("dispatch"), input)));
    }
}

void driverSecond(benchmark::State& state)
{
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
    Clock::setShared(clock);
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    auto playback = std::make_shared<FakeCompanionPlayback>();
    for (const QString& kind : kinds)
        playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind));
    playback->claim(QUuid::createUuid(), false);
    MacAppModel::Options options;
    options.configuration =
        AppConfiguration{QUrl(QStringLiteral("https://127.0.0.1:1/")), QStringLiteral("bench"), std::nullopt};
    options.playback = playback;
    options.defaults = &defaults;
    {
        MacAppModel model(options);
        RoomEngine& room = model.roomEngine();
        QCoro::waitFor(room.bootstrapEngine(detail()));
        for (auto _ : state) {
            clock->advance(std::chrono::seconds(1));
            QCoro::waitFor(room.driveOnce(model.epoch(), model.selectionEpoch()));
        }
        state.counters["clips"] = double(playback->plays.size());
    }
    Clock::setShared(nullptr);
}

} // namespace

BENCHMARK(rawTick)->Name("tick/raw")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(driverSecond)->Name("tick/driver")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
