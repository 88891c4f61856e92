// The life script's "c2" room operations on one warm host beside a fresh host per call, which loads
// and evaluates the script first. The rooms page and the room library choose between the two on
// these figures (a fresh host per call when it costs less than 20 ms more).
#include "PalvineModels/JSONValue.h"
#include "PalvineRuntime/LifeRuntime.h"

#include "BenchRatioReporter.h"

#include <QCoreApplication>

namespace {

palvine::JSONValue request(const char* op)
{
    palvine::JSONValue::Object names;
    names.insert(QStringLiteral("cloud-day"), palvine::JSONValue(QStringLiteral("Cloud Day")));
    names.insert(QStringLiteral("moon-night"), palvine::JSONValue(QStringLiteral("Moon Night")));
    names.insert(QStringLiteral("forest-picnic"), palvine::JSONValue(QStringLiteral("Forest Picnic")));
    palvine::JSONValue::Array ids;
    for (const char* id : {"cloud-day", "moon-night", "forest-picnic", "lib:lake", "lib:attic", "lib:harbour"})
        ids << palvine::JSONValue(QString::fromLatin1(id));
    palvine::JSONValue::Object object;
    object.insert(QStringLiteral("op"), palvine::JSONValue(QString::fromLatin1(op)));
    object.insert(QStringLiteral("ids"), palvine::JSONValue(ids));
    object.insert(QStringLiteral("locale"), palvine::JSONValue(QStringLiteral("en")));
    object.insert(QStringLiteral("names"), palvine::JSONValue(names));
    object.insert(QStringLiteral("persona"), palvine::JSONValue());
    object.insert(QStringLiteral("fallback"), palvine::JSONValue(QStringLiteral("A new place")));
    return palvine::JSONValue(object);
}

palvine::JSONValue call(palvine::LifeRuntime& host, const palvine::JSONValue& input)
{
    return QCoro::waitFor(host.call(QStringLiteral("c2"), input));
}

void warm(benchmark::State& state, const char* op)
{
    palvine::LifeRuntime host;
    const palvine::JSONValue input = request(op);
    call(host, input); // loaded before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(call(host, input));
}

void fresh(benchmark::State& state, const char* op)
{
    const palvine::JSONValue input = request(op);
    for (auto _ : state) {
        palvine::LifeRuntime host;
        benchmark::DoNotOptimize(call(host, input));
    }
}

} // namespace

BENCHMARK_CAPTURE(warm, tiles, "placeTiles")->Name("tiles/raw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fresh, tiles, "placeTiles")->Name("tiles/fresh_host")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(warm, library, "library")->Name("library/raw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fresh, library, "library")->Name("library/fresh_host")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the host's calls are awaited in an event loop
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
