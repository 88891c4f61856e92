// A cached poster decoded to the size a tile needs, beside a whole decode of the same JPEG.
#include "PalvineKit/Shared/NativePosterCache.h"

#include "BenchRatioReporter.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

struct Fixture {
    QTemporaryDir base;
    QString file = base.filePath(QStringLiteral("poster.jpg"));

    Fixture()
    {
        QImage frame(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&frame);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, Qt::darkCyan);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(frame.rect(), gradient);
        painter.end();
        frame.save(file, "JPEG", 85);
    }
};

void fullDecode(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage(fixture.file).scaled(240, 135, Qt::KeepAspectRatio));
}

void tileDecode(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(palvine::NativePosterCache::thumbnail(fixture.file, QSize(240, 135)));
}

} // namespace

BENCHMARK(fullDecode)->Name("poster_1080p_to_240/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(tileDecode)->Name("poster_1080p_to_240/thumbnail")->Unit(benchmark::kMillisecond);

PALVINE_BENCHMARK_MAIN_WITH_RATIOS()
