// The props layout of a room with a full-size matte (192 by 108, the largest a scene gives) on the
// session's warm life host, beside a fresh host per call, which loads and evaluates the script first.
// A props session keeps one host for its life, so only its first load pays for the script.
#include "PalvineModels/JSONValue.h"
#include "PalvineRuntime/LifeRuntime.h"

#include "BenchRatioReporter.h"

#include <QCoreApplication>

namespace {

palvine::JSONValue rect(double x, double y, double w, double h)
{
    palvine::JSONValue::Object object;
    object.insert(QStringLiteral("x"), palvine::JSONValue(x));
    object.insert(QStringLiteral("y"), palvine::JSONValue(y));
    object.insert(QStringLiteral("w"), palvine::JSONValue(w));
    object.insert(QStringLiteral("h"), palvine::JSONValue(h));
    return palvine::JSONValue(object);
}

palvine::JSONValue input()
{
    const int width = 192;
    const int height = 108;
    palvine::JSONValue::Array pixels;
    pixels.reserve(width * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool figure = std::abs(x - width / 2) < width / 6 && y > height / 3;
            const int v = figure ? 255 : 0;
            for (int value : {v, v, v, 255})
                pixels.append(palvine::JSONValue(value));
        }
    }
    palvine::JSONValue::Array items;
    for (const char* spot : {"floor_left", "window", "shelf_right"}) {
        palvine::JSONValue::Object item;
        item.insert(QStringLiteral("giftId"),
                    palvine::JSONValue(QString::fromLatin1("g_") + QString::fromLatin1(spot)));
        item.insert(QStringLiteral("propId"), palvine::JSONValue(QStringLiteral("teddy")));
        item.insert(QStringLiteral("spot"), palvine::JSONValue(QString::fromLatin1(spot)));
        items.append(palvine::JSONValue(item));
    }
    palvine::JSONValue::Object frame;
    frame.insert(QStringLiteral("scene"), rect(0, 0, 800, 450));
    frame.insert(QStringLiteral("view"), rect(0, 0, 800, 450));
    palvine::JSONValue::Object object;
    object.insert(QStringLiteral("pixels"), palvine::JSONValue(pixels));
    object.insert(QStringLiteral("matteWidth"), palvine::JSONValue(width));
    object.insert(QStringLiteral("matteHeight"), palvine::JSONValue(height));
    object.insert(QStringLiteral("frame"), palvine::JSONValue(frame));
    object.insert(QStringLiteral("items"), palvine::JSONValue(items));
    object.insert(QStringLiteral("defs"), palvine::JSONValue());
    object.insert(QStringLiteral("aspects"), palvine::JSONValue(palvine::JSONValue::Object()));
    object.insert(QStringLiteral("controls"), palvine::JSONValue(palvine::JSONValue::Array()));
    return palvine::JSONValue(object);
}

palvine::JSONValue call(palvine::LifeRuntime& host, const palvine::JSONValue& value)
{
    return QCoro::waitFor(host.call(QStringLiteral("propsLayout"), value));
}

void warm(benchmark::State& state)
{
    palvine::LifeRuntime host;
    const palvine::JSONValue value = input();
    call(host, value); // loaded before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(call(host, value));
}

void fresh(benchmark::State& state)
{
    const palvine::JSONValue value = input();
    for (auto _ : state) {
        palvine::LifeRuntime host;
        benchmark::DoNotOptimize(call(host, value));
    }
}

} // namespace

BENCHMARK(warm)->Name("propsLayout/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(fresh)->Name("propsLayout/fresh_host")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the host's calls are awaited in an event loop
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
