// The companion engine through its host: a "dispatch" tick and a "touch" beside an empty call, which
// is the host's own cost (thread hop, one text in and one out).
#include "PalvineRuntime/CompanionEngine.h"

#include "BenchRatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString engineID = QStringLiteral("BENCH-0001");
constexpr double t0 = 1.8e12;

const char* loadedKinds =
    R"(["idle","idle_look","idle_smile","idle_sway","wave","dance","happy","touch_head_stroke","annoyed","hug"])";

QString run(palvine::CompanionEngine& engine, const QString& method, const QString& json)
{
    return QCoro::waitFor(engine.call(method, json));
}

void bootstrap(palvine::CompanionEngine& engine)
{
    run(engine, QStringLiteral("bootstrap"),
        QStringLiteral(R"({"id":"%1","kit":"human@1","officialSlug":"","interactions":[],"sceneId":"s1",)"
                       R"("personality":"warm","seed":7,"touchState":{"touches_day":"","touches_today":0,)"
                       R"("touch_zones_today":{},"touch_zones_total":{},"last_seen_at":null},)"
                       R"("state":{"affection":60,"annoyedUntil":null}})")
            .arg(engineID));
}

void emptyCall(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("engine.js")));
    if (!script.open(QIODevice::WriteOnly) ||
        script.write("var PalvineNative = { empty: function (text) { return \"{}\"; } };") < 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    script.close();
    palvine::CompanionEngine engine(folder.path());
    const QString input = QStringLiteral(R"({"id":"%1","event":{"type":"tick","at":%2,"dtMs":1000,"hour":14},)"
                                         R"("loadedKinds":%3})")
                              .arg(engineID)
                              .arg(t0, 0, 'f', 0)
                              .arg(QString::fromLatin1(loadedKinds));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(engine, QStringLiteral("empty"), input));
}

void dispatchTick(benchmark::State& state)
{
    palvine::CompanionEngine engine;
    bootstrap(engine);
    double at = t0;
    for (auto _ : state) {
        at += 1000;
        const QString input = QStringLiteral(R"({"id":"%1","event":{"type":"tick","at":%2,"dtMs":1000,"hour":14},)"
                                             R"("loadedKinds":%3})")
                                  .arg(engineID)
                                  .arg(at, 0, 'f', 0)
                                  .arg(QString::fromLatin1(loadedKinds));
        benchmark::DoNotOptimize(run(engine, QStringLiteral("dispatch"), input));
    }
}

void touch(benchmark::State& state)
{
    palvine::CompanionEngine engine;
    bootstrap(engine);
    double at = t0;
    for (auto _ : state) {
        at += 5000;
        const QString input =
            QStringLiteral(R"({"id":"%1","pose":"hub","samples":[{"x":0,"y":0,"t":100,"phase":"down"},)"
                           R"({"x":15,"y":1,"t":180,"phase":"move"},{"x":30,"y":2,"t":250,"phase":"up"}],)"
                           R"("u":0.5,"v":0.1,"pressId":"P","zones":{"head":[0.3,0.05,0.4,0.2],)"
                           R"("face":[0.3,0.25,0.4,0.3],"cheek":[0.35,0.4,0.1,0.1],"hand":[0.1,0.6,0.1,0.1]},)"
                           R"("guideZone":"","loadedKinds":%2,"at":%3})")
                .arg(engineID, QString::fromLatin1(loadedKinds))
                .arg(at, 0, 'f', 0);
        benchmark::DoNotOptimize(run(engine, QStringLiteral("touch"), input));
    }
}

} // namespace

BENCHMARK(emptyCall)->Name("engine/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(dispatchTick)->Name("engine/dispatch_tick")->Unit(benchmark::kMicrosecond);
BENCHMARK(touch)->Name("engine/touch")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the host's calls are awaited in an event loop
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
