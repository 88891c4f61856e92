// The media cache's hit path (look-up, access stamp, read) beside a plain read of the same bytes.
#include "PalvineTransport/Media/MediaCache.h"

#include "BenchRatioReporter.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Fixture {
    QTemporaryDir base;
    palvine::MediaCache cache{QStringLiteral("bench"), 512LL * 1024 * 1024, base.path()};
    QUrl address{QStringLiteral("https://cdn.example.com/covers/portrait.png")};
    QString stored; // the very file the cache answers, read without the cache

    explicit Fixture(qsizetype bytes) { stored = cache.store(QByteArray(bytes, 'p'), address); }
};

template <qsizetype Bytes> void hitRaw(benchmark::State& state)
{
    Fixture fixture(Bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(readFile(fixture.stored));
}

template <qsizetype Bytes> void hitCache(benchmark::State& state)
{
    Fixture fixture(Bytes);
    for (auto _ : state) {
        const std::optional<QString> file = fixture.cache.cachedFile(fixture.address);
        benchmark::DoNotOptimize(readFile(*file));
    }
}

} // namespace

constexpr qsizetype small = 256 * 1024;
constexpr qsizetype large = 4 * 1024 * 1024;
BENCHMARK(hitRaw<small>)->Name("hit_256KiB/raw");
BENCHMARK(hitCache<small>)->Name("hit_256KiB/cache");
BENCHMARK(hitRaw<large>)->Name("hit_4MiB/raw");
BENCHMARK(hitCache<large>)->Name("hit_4MiB/cache");

PALVINE_BENCHMARK_MAIN_WITH_RATIOS()
