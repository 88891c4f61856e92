// The media cache's hit path (look-up, access stamp, read) beside a plain read of the same bytes: "path"
// answers the file's path and the reader opens it again, "open" hands the reader the open file.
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

template <qsizetype Bytes> void hitPath(benchmark::State& state)
{
    Fixture fixture(Bytes);
    for (auto _ : state) {
        const std::optional<QString> file = fixture.cache.cachedFile(fixture.address);
        benchmark::DoNotOptimize(readFile(*file));
    }
}

template <qsizetype Bytes> void hitOpen(benchmark::State& state)
{
    Fixture fixture(Bytes);
    for (auto _ : state) {
        const std::optional<palvine::MediaCacheHit> hit = fixture.cache.open(fixture.address);
        benchmark::DoNotOptimize(hit->file->readAll());
    }
}

} // namespace

constexpr qsizetype small = 256 * 1024;
constexpr qsizetype large = 4 * 1024 * 1024;
BENCHMARK(hitRaw<small>)->Name("hit_256KiB/raw");
BENCHMARK(hitPath<small>)->Name("hit_256KiB/path");
BENCHMARK(hitOpen<small>)->Name("hit_256KiB/open");
BENCHMARK(hitRaw<large>)->Name("hit_4MiB/raw");
BENCHMARK(hitPath<large>)->Name("hit_4MiB/path");
BENCHMARK(hitOpen<large>)->Name("hit_4MiB/open");

PALVINE_BENCHMARK_MAIN_WITH_RATIOS()
