#include "BenchRatioReporter.h"
#include "PalvineTransport/Transport/NDJSONParser.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

constexpr qsizetype networkChunk = 16 * 1024;

// About 4 MB of audio lines, each as long as a line may be as text (just under 1,000,000 characters).
QByteArray audioStream()
{
    QRandomGenerator generator(7);
    QByteArray stream;
    for (int line = 0; line < 4; ++line) {
        QByteArray samples(740'000, Qt::Uninitialized);
        for (char& byte : samples)
            byte = char(generator.bounded(256));
        stream += R"({"type":"audio","seq":)" + QByteArray::number(line) + R"(,"pcm":")" + samples.toBase64() + "\"}\n";
    }
    return stream;
}

// A spoken reply as many small text deltas.
QByteArray deltaStream()
{
    QByteArray stream = "{\"type\":\"say_open\"}\n";
    for (int i = 0; i < 20'000; ++i)
        stream += R"({"type":"say_delta","text":"word )" + QByteArray::number(i) +
                  R"( \u00e9t\u00e9 "})"
                  "\n";
    return stream;
}

// Qt's JSON parse of every line of the same bytes. Kept out of line, as is the parser's pass, so that an
// instruction count (valgrind --tool=callgrind --toggle-collect='*Once*') sees one pass of each.
[[gnu::noinline]] void parseRawOnce(const QByteArray& stream)
{
    qsizetype at = 0;
    while (at < stream.size()) {
        qsizetype end = stream.indexOf('\n', at);
        if (end < 0)
            end = stream.size();
        benchmark::DoNotOptimize(QJsonDocument::fromJson(QByteArray::fromRawData(stream.constData() + at, end - at)));
        at = end + 1;
    }
}

// The parser fed as the network delivers the bytes.
[[gnu::noinline]] void parseStreamOnce(const QByteArray& stream)
{
    palvine::NDJSONParser parser;
    qsizetype events = 0;
    for (qsizetype at = 0; at < stream.size(); at += networkChunk)
        parser.push(QByteArrayView(stream).sliced(at, std::min(networkChunk, stream.size() - at)),
                    [&](palvine::ChatEvent&& event) {
                        benchmark::DoNotOptimize(event);
                        ++events;
                    });
    events += parser.finish().size();
    benchmark::DoNotOptimize(events);
}

// One pass before timing, so that one-time set-up is not counted.
void parseRaw(benchmark::State& state, const QByteArray& stream)
{
    parseRawOnce(stream);
    for (auto _ : state)
        parseRawOnce(stream);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void parseStream(benchmark::State& state, const QByteArray& stream)
{
    parseStreamOnce(stream);
    for (auto _ : state)
        parseStreamOnce(stream);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void audio_raw(benchmark::State& state)
{
    static const QByteArray stream = audioStream();
    parseRaw(state, stream);
}

void audio_parser(benchmark::State& state)
{
    static const QByteArray stream = audioStream();
    parseStream(state, stream);
}

void deltas_raw(benchmark::State& state)
{
    static const QByteArray stream = deltaStream();
    parseRaw(state, stream);
}

void deltas_parser(benchmark::State& state)
{
    static const QByteArray stream = deltaStream();
    parseStream(state, stream);
}

} // namespace

BENCHMARK(audio_raw)->Name("audioStream/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(audio_parser)->Name("audioStream/parser")->Unit(benchmark::kMillisecond);
BENCHMARK(deltas_raw)->Name("deltaStream/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(deltas_parser)->Name("deltaStream/parser")->Unit(benchmark::kMillisecond);

PALVINE_BENCHMARK_MAIN_WITH_RATIOS()
