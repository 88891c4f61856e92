#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/NDJSONParser.h"

#include <gtest/gtest.h>

#include <variant>

using namespace palvine;
using C = ChatEvent::Case;
using K = PalvineError::Kind;

namespace {

const QByteArray replyJSON =
    R"({"say":"Hi there","source":"llm","affect_delta":1,"suggested_replies":[],"message_id":"m_2"})";

// What feeding a body gives: the events in order, and how it ended.
struct Fed {
    QList<C> kinds;
    QList<ChatEvent> events;
    std::variant<std::monostate, K, QString> failure; // none, a PalvineError, or another error's name
};

void note(Fed& fed, ChatEvent&& event)
{
    fed.kinds.append(event.kind());
    fed.events.append(std::move(event));
}

void caught(Fed& fed)
{
    try {
        throw;
    } catch (const PalvineError& error) {
        fed.failure = error.kind();
    } catch (const DecodingError&) {
        fed.failure = QStringLiteral("DecodingError");
    }
}

// One byte at a time, then finish().
Fed byBytes(NDJSONParser& parser, const QByteArray& body)
{
    Fed fed;
    try {
        for (const char byte : body) {
            for (ChatEvent& event : parser.push(quint8(byte)))
                note(fed, std::move(event));
        }
        for (ChatEvent& event : parser.finish())
            note(fed, std::move(event));
    } catch (...) {
        caught(fed);
    }
    return fed;
}

Fed byBytes(const QByteArray& body)
{
    NDJSONParser parser;
    return byBytes(parser, body);
}

// In chunks of `size` bytes, then finish().
Fed byChunks(const QByteArray& body, qsizetype size)
{
    NDJSONParser parser;
    Fed fed;
    try {
        for (qsizetype at = 0; at < body.size(); at += size)
            parser.push(QByteArrayView(body).sliced(at, std::min(size, body.size() - at)),
                        [&](ChatEvent&& event) { note(fed, std::move(event)); });
        for (ChatEvent& event : parser.finish())
            note(fed, std::move(event));
    } catch (...) {
        caught(fed);
    }
    return fed;
}

} // namespace

TEST(NDJSONParser, EventTypesYieldTheirEventsInLineOrder)
{
    const struct {
        QByteArray body;
        QList<C> kinds;
    } cases[] = {
        {"{\"type\":\"say_open\"}\n", {C::opened, C::speechAdmitted}},
        {"{\"type\":\"say_delta\",\"text\":\"a\"}\n\n{\"type\":\"say_delta\",\"text\":\"b\"}\n", {C::delta, C::delta}},
        {"{\"type\":\"complete\",\"reply\":" + replyJSON + "}\n{\"type\":\"audio_end\"}\n", {C::complete, C::audioEnd}},
        {"{\"type\":\"reply\",\"reply\":" + replyJSON + "}\n{\"type\":\"audio_abort\"}", {C::reply, C::audioAbort}},
        {R"({"type":"beat2","beat2":{"say2":"And another thing"}})", {C::beat2}},
        {R"({"type":"agent_card","card":{"task_id":"t1","companion_id":"c1","status":"waiting_you","view_revision":2,)"
         R"("live_digest":"d","goal":"Book a table","envelope":{"results":[],"delivery":[]},"reminders":[]}})",
         {C::agentCard}},
        {R"({"type":"reaction","feel":"happy","intensity":3,"reaction":{"before":"perk_up"}})", {C::reaction}},
        // Dropped lines: invalid cues, unknown or differently cased types.
        {R"({"type":"reaction","feel":"grumpy","intensity":1,"reaction":{}})"
         "\n"
         R"({"type":"reaction","feel":"happy","intensity":0,"reaction":{}})"
         "\n"
         R"({"type":"reaction","feel":"happy","intensity":4,"reaction":{}})"
         "\n"
         R"({"type":"Say_open"})"
         "\n"
         R"({"type":"heartbeat","text":"x"})"
         "\n"
         R"({"type":"audio_end"})",
         {C::audioEnd}},
        {"\n\n\n", {}},
    };
    for (const auto& c : cases) {
        const Fed fed = byBytes(c.body);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(fed.failure)) << c.body.constData();
        EXPECT_EQ(fed.kinds, c.kinds) << c.body.constData();
    }

    const Fed deltas = byBytes("{\"type\":\"say_delta\",\"text\":\"Hel\\u00e9\"}\n{\"type\":\"say_delta\"}\n");
    EXPECT_EQ(*deltas.events.at(0).text(), QStringLiteral("Hel\u00e9"));
    EXPECT_EQ(*deltas.events.at(1).text(), QString());
    const Fed audio = byBytes(R"({"type":"audio","pcm":"AAD/fw=="})");
    EXPECT_EQ(*audio.events.at(0).samples(), QByteArray::fromHex("0000ff7f"));
    const Fed completed = byBytes("{\"type\":\"complete\",\"reply\":" + replyJSON + "}");
    EXPECT_EQ(completed.events.at(0).chatReply()->messageId, "m_2");
}

TEST(NDJSONParser, BadLinesFailAsTheirRowSaysAndLeaveAnEmptyBuffer)
{
    const struct {
        QByteArray line;
        std::variant<std::monostate, K, QString> failure;
    } cases[] = {
        {R"({"type":"complete"})", K::invalidResponse},
        {R"({"type":"reply","reply":null})", K::invalidResponse},
        {R"({"type":"beat2"})", K::invalidResponse},
        {R"({"type":"agent_card"})", K::invalidResponse},
        {R"({"type":"error","message":"boom","code":"x"})", K::invalidResponse},
        {R"({"type":"audio"})", K::invalidPCM},
        {R"({"type":"audio","pcm":"AAD/\nfw=="})", K::invalidPCM},
        {R"({"type":"audio","pcm":"AAD/fw"})", K::invalidPCM},
        {R"({"type":"audio","pcm":"AAD_fw=="})", K::invalidPCM},
        {"{\"type\":\"say_delta\",\"text\":\"\xff\"}", K::oversizedStream},
        {"{\"type\":\"say_delta\",\"text\":\"\xed\xa0\x80\"}", K::oversizedStream}, // an encoded surrogate
        {"{\"type\":\"say_delta\",\"text\":\"\xc3\"}", K::oversizedStream},
        {R"({"type":"say_delta","reply":{"say":1}})", QStringLiteral("DecodingError")},
        {R"({"type":"say_delta","text":5})", QStringLiteral("DecodingError")},
        {R"(["say_open"])", QStringLiteral("DecodingError")},
        {R"({"text":"no type"})", QStringLiteral("DecodingError")},
        {"\r", QStringLiteral("DecodingError")},
        {"{\"type\":\"say_open\"", QStringLiteral("DecodingError")},
    };
    for (const auto& c : cases) {
        NDJSONParser parser;
        const Fed fed = byBytes(parser, c.line + '\n');
        EXPECT_EQ(fed.failure, c.failure) << c.line.constData();
        EXPECT_TRUE(fed.kinds.isEmpty()) << c.line.constData();
        EXPECT_TRUE(parser.buffer().isEmpty()) << c.line.constData();
        // The parser reads on cleanly after a failed line.
        QList<C> after;
        parser.push(QByteArrayView("{\"type\":\"audio_end\"}\n"),
                    [&](ChatEvent&& event) { after.append(event.kind()); });
        EXPECT_EQ(after, QList<C>{C::audioEnd}) << c.line.constData();
    }
    // A carriage return before the line feed is white space of the JSON.
    EXPECT_EQ(byBytes("{\"type\":\"audio_end\"}\r\n").kinds, QList<C>{C::audioEnd});
}

TEST(NDJSONParser, LineLimits)
{
    // Exactly 1,000,000 characters of valid JSON parse; one more is too long as text.
    const auto deltaLine = [](qsizetype characters) {
        const QByteArray head = R"({"type":"say_delta","text":")";
        return head + QByteArray(characters - head.size() - 2, 'x') + "\"}";
    };
    EXPECT_EQ(byBytes(deltaLine(1'000'000)).kinds, QList<C>{C::delta});
    EXPECT_EQ(byBytes(deltaLine(1'000'001)).failure, decltype(Fed::failure)(K::oversizedStream));
    // Two UTF-16 units for a character past U+FFFF: 500,000 of them are exactly at the limit.
    const auto wide = [](int count) {
        NDJSONParser parser;
        for (int i = 0; i < count; ++i)
            parser.push(QByteArrayView("\xf0\x9f\x98\x80"), [](ChatEvent&&) {});
        return byBytes(parser, "\n").failure;
    };
    EXPECT_EQ(wide(500'000), decltype(Fed::failure)(QStringLiteral("DecodingError")));
    EXPECT_EQ(wide(500'001), decltype(Fed::failure)(K::oversizedStream));

    // 4,000,000 bytes and a line feed: taken, then too long as text.
    NDJSONParser full;
    const QByteArray limit(NDJSONParser::maximumLineBytes, 'x');
    full.push(limit, [](ChatEvent&&) {});
    EXPECT_EQ(full.buffer().size(), NDJSONParser::maximumLineBytes);
    EXPECT_EQ(byBytes(full, "\n").failure, decltype(Fed::failure)(K::oversizedStream));
    EXPECT_TRUE(full.buffer().isEmpty());

    // The 4,000,001st byte fails at once and the buffer keeps the 4,000,000, by byte or by chunk.
    NDJSONParser byByte;
    byByte.push(limit, [](ChatEvent&&) {});
    EXPECT_EQ(byBytes(byByte, "x").failure, decltype(Fed::failure)(K::oversizedStream));
    EXPECT_EQ(byByte.buffer().size(), NDJSONParser::maximumLineBytes);
    NDJSONParser byChunk;
    byChunk.push(limit.left(10), [](ChatEvent&&) {});
    EXPECT_THROW(byChunk.push(limit + "\n", [](ChatEvent&&) {}), PalvineError);
    EXPECT_EQ(byChunk.buffer().size(), NDJSONParser::maximumLineBytes);
}

TEST(NDJSONParser, ChunkBoundariesDoNotMatter)
{
    // Multi-byte characters, blank lines, a carriage return and a last line without a line feed.
    const QByteArray body =
        "{\"type\":\"say_open\"}\n\n{\"type\":\"say_delta\",\"text\":\"caf\xc3\xa9 \xf0\x9f\x98\x80\"}\r\n"
        "{\"type\":\"audio\",\"pcm\":\"AAD/fw==\"}\n{\"type\":\"heartbeat\"}\n"
        "{\"type\":\"complete\",\"reply\":" +
        replyJSON + "}";
    const Fed whole = byBytes(body);
    ASSERT_EQ(whole.kinds, (QList<C>{C::opened, C::speechAdmitted, C::delta, C::audio, C::complete}));
    EXPECT_EQ(*whole.events.at(2).text(), QStringLiteral("caf\u00e9 \U0001F600"));
    for (qsizetype size = 1; size <= body.size(); ++size) {
        const Fed fed = byChunks(body, size);
        EXPECT_EQ(fed.kinds, whole.kinds) << size;
        EXPECT_EQ(*fed.events.at(2).text(), *whole.events.at(2).text()) << size;
    }

    // A body ending with a line feed leaves nothing for finish().
    NDJSONParser parser;
    EXPECT_EQ(byBytes(parser, "{\"type\":\"audio_end\"}\n").kinds, QList<C>{C::audioEnd});
    EXPECT_TRUE(parser.finish().isEmpty());

    // A failing line inside a chunk: the events before it are handed over first.
    const Fed failed = byChunks("{\"type\":\"say_open\"}\n{\"type\":\"error\"}\n{\"type\":\"audio_end\"}\n", 4096);
    EXPECT_EQ(failed.kinds, (QList<C>{C::opened, C::speechAdmitted}));
    EXPECT_EQ(failed.failure, decltype(Fed::failure)(K::invalidResponse));
}

// The parser decodes audio into one buffer: an event still held keeps its samples, and a dropped one
// frees the buffer for the next line, whatever the sizes in turn.
TEST(NDJSONParser, AudioSamplesStayWithTheirEvent)
{
    const QList<qsizetype> sizes{300, 40, 0, 900, 900, 5};
    QList<QByteArray> samples;
    QByteArray body;
    for (const qsizetype size : sizes) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + size);
        samples.append(bytes);
        body += R"({"type":"audio","pcm":")" + bytes.toBase64() + "\"}\n";
    }

    const Fed kept = byChunks(body, 64);
    ASSERT_EQ(kept.events.size(), sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(*kept.events.at(i).samples(), samples.at(i)) << i;

    // Each event dropped as soon as it is seen; a deep copy of its samples is kept.
    NDJSONParser parser;
    QList<QByteArray> seen;
    parser.push(body, [&](ChatEvent&& event) {
        const QByteArray* bytes = event.samples();
        seen.append(QByteArray(bytes->constData(), bytes->size()));
    });
    EXPECT_EQ(seen, samples);
}
