#include "BenchRatioReporter.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// One audio event line of the chat stream: about 4 MB of base64 samples.
QByteArray audioEventLine()
{
    QByteArray samples(3 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : samples)
        byte = char(generator.bounded(256));
    return R"({"type":"audio","seq":3,"pcm":")" + samples.toBase64() + R"("})";
}

// A reply as the service sends it at the end of a turn.
const QByteArray chatReply = R"({
  "say": "Morning! I saved the last strawberry for you. Want to hear what I dreamt about?",
  "action": "wave_hello", "affect_delta": 2, "feel": "happy", "source": "llm",
  "suggested_replies": ["Tell me!", "Good morning", "Later"],
  "message_id": "m-8812", "user_message_id": "u-8811", "listening": true,
  "reaction": {"before": "perk_up", "after": "tail_wag"},
  "memory_source": {"id": "mem-3", "text": "Likes strawberries", "quote": "strawberries are the best"},
  "beat2": {"say2": "It was about flying over the park.", "short": 1},
  "song": null, "voice": "warm", "model_tier": "standard",
  "task_proposal": {"id": "t-1", "text": "Water the plants", "due_at": "2026-12-17T18:00:00Z"}
})";

// Each pass kept out of line, and run once before timing, so that an instruction count
// (valgrind --tool=callgrind --toggle-collect='*Once*') sees passes without one-time set-up.
template <typename Pass> void measure(benchmark::State& state, Pass pass)
{
    pass();
    for (auto _ : state)
        pass();
}

[[gnu::noinline]] void chatReplyRawOnce()
{
    benchmark::DoNotOptimize(QJsonDocument::fromJson(chatReply));
}

[[gnu::noinline]] void chatReplyJSONValueOnce()
{
    benchmark::DoNotOptimize(palvine::JSONValue::decode(chatReply));
}

[[gnu::noinline]] void chatReplyTypedOnce()
{
    benchmark::DoNotOptimize(palvine::coding::decode<palvine::ChatReply>(chatReply, palvine::coding::wire));
}

[[gnu::noinline]] void eventLineRawOnce(const QByteArray& line)
{
    benchmark::DoNotOptimize(QJsonDocument::fromJson(line));
}

[[gnu::noinline]] void eventLineJSONValueOnce(const QByteArray& line)
{
    benchmark::DoNotOptimize(palvine::JSONValue::decode(line));
}

[[gnu::noinline]] void eventLineTypedOnce(const QByteArray& line)
{
    benchmark::DoNotOptimize(palvine::ChatEvent::fromStreamObject(palvine::JSONValue::decode(line)));
}

void chatReply_raw(benchmark::State& state)
{
    measure(state, chatReplyRawOnce);
}

void chatReply_jsonValue(benchmark::State& state)
{
    measure(state, chatReplyJSONValueOnce);
}

void chatReply_typed(benchmark::State& state)
{
    measure(state, chatReplyTypedOnce);
}

void eventLine_raw(benchmark::State& state)
{
    const QByteArray line = audioEventLine();
    measure(state, [&] { eventLineRawOnce(line); });
}

void eventLine_jsonValue(benchmark::State& state)
{
    const QByteArray line = audioEventLine();
    measure(state, [&] { eventLineJSONValueOnce(line); });
}

void eventLine_typed(benchmark::State& state)
{
    const QByteArray line = audioEventLine();
    measure(state, [&] { eventLineTypedOnce(line); });
}

} // namespace

BENCHMARK(chatReply_raw)->Name("chatReply/raw");
BENCHMARK(chatReply_jsonValue)->Name("chatReply/jsonValue");
BENCHMARK(chatReply_typed)->Name("chatReply/typed");
BENCHMARK(eventLine_raw)->Name("eventLine/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(eventLine_jsonValue)->Name("eventLine/jsonValue")->Unit(benchmark::kMillisecond);
BENCHMARK(eventLine_typed)->Name("eventLine/typed")->Unit(benchmark::kMillisecond);

PALVINE_BENCHMARK_MAIN_WITH_RATIOS()
