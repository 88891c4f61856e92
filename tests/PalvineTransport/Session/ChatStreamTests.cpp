#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using C = ChatEvent::Case;
using namespace std::chrono_literals;

namespace {

struct Received {
    QList<ChatEvent> events;
    std::exception_ptr error;
    bool ended = false;
};

QCoro::Task<void> receive(ChatEventStream stream, std::shared_ptr<Received> into)
{
    try {
        while (std::optional<ChatEvent> event = co_await stream.next())
            into->events.append(std::move(*event));
    } catch (...) {
        into->error = std::current_exception();
    }
    into->ended = true;
}

QList<C> kinds(const QList<ChatEvent>& events)
{
    QList<C> result;
    for (const ChatEvent& event : events)
        result.append(event.kind());
    return result;
}

// `body` cut into pieces of `size` bytes.
QList<QByteArray> pieces(const QByteArray& body, qsizetype size)
{
    QList<QByteArray> result;
    for (qsizetype at = 0; at < body.size(); at += size)
        result.append(body.mid(at, size));
    return result;
}

const QByteArray replyJSON =
    R"({"say":"Hi there","source":"llm","affect_delta":1,"suggested_replies":[],"message_id":"m_9"})";

} // namespace

// A reply streamed by the local service in small pieces, with pauses, read as it arrives.
class ChatReplyStream : public ClientFixture {
protected:
    std::shared_ptr<Received> send(Answer answer)
    {
        service().route("POST", "/api/companions/{id}/chat", std::move(answer));
        auto into = std::make_shared<Received>();
        receive(client->chat().stream("p1", "hello", true, JSONValue(), std::nullopt, false, std::nullopt), into);
        return into;
    }
};

TEST_F(ChatReplyStream, EveryEventTypeArrivesInOrderAcrossPieces)
{
    const QByteArray pcm = QByteArray(3000, '\x11').toBase64();
    const QByteArray body = "{\"type\":\"say_open\"}\n"
                            R"({"type":"reaction","feel":"happy","intensity":2,"reaction":{"before":"perk_up"}})"
                            "\n"
                            "\n{\"type\":\"say_delta\",\"text\":\"Hel\xc3\xa9\"}\r\n"
                            "{\"type\":\"audio\",\"pcm\":\"" +
                            pcm +
                            "\"}\n"
                            "{\"type\":\"audio_abort\"}\n{\"type\":\"audio_end\"}\n{\"type\":\"typing\"}\n"
                            R"({"type":"beat2","beat2":{"say2":"One more"}})"
                            "\n"
                            R"({"type":"agent_card","card":{"task_id":"t1","companion_id":"c1","status":"waiting_you",)"
                            R"("view_revision":2,"live_digest":"d","goal":"g","envelope":{"results":[],"delivery":[]},)"
                            R"("reminders":[]}})"
                            "\n"
                            "{\"type\":\"reply\",\"reply\":" +
                            replyJSON +
                            "}\n"
                            "{\"type\":\"complete\",\"reply\":" +
                            replyJSON + "}\n{\"type\":\"say_delta\",\"text\":\"late\"}";
    const auto got = send(Answer::stream(pieces(body, 97), 5ms));
    ASSERT_TRUE(spinUntil([&] { return got->ended; }));
    ASSERT_FALSE(got->error) << describe(got->error);
    EXPECT_EQ(kinds(got->events),
              (QList<C>{C::opened, C::speechAdmitted, C::reaction, C::delta, C::audio, C::audioAbort, C::audioEnd,
                        C::beat2, C::agentCard, C::reply, C::complete, C::delta}));
    EXPECT_EQ(*got->events.at(3).text(), QStringLiteral("Hel\u00e9"));
    EXPECT_EQ(*got->events.at(4).samples(), QByteArray(3000, '\x11'));
    EXPECT_EQ(*got->events.last().text(), "late"); // the last line has no line feed
}

TEST_F(ChatReplyStream, EventsAreHandedOverWhileTheReplyStillStreams)
{
    const auto got = send(Answer::stream(
        {"{\"type\":\"say_open\"}\n{\"type\":\"say_del", "ta\",\"text\":\"a\"}\n", "{\"type\":\"audio_end\"}\n"},
        400ms));
    ASSERT_TRUE(spinUntil([&] { return got->events.size() >= 2 || got->ended; }));
    EXPECT_EQ(kinds(got->events), (QList<C>{C::opened, C::speechAdmitted}));
    EXPECT_FALSE(got->ended);
    ASSERT_TRUE(spinUntil([&] { return got->ended; }));
    EXPECT_EQ(kinds(got->events), (QList<C>{C::opened, C::speechAdmitted, C::delta, C::audioEnd}));
}

TEST_F(ChatReplyStream, ABadLineEndsTheStreamAfterTheEventsBeforeIt)
{
    const struct {
        QByteArray badLine;
        PalvineError::Kind kind;
    } cases[] = {
        {R"({"type":"error","message":"model down"})", PalvineError::Kind::invalidResponse},
        {"{\"type\":\"say_delta\",\"text\":\"\xc3\x28\"}", PalvineError::Kind::oversizedStream},
        {R"({"type":"audio","pcm":"not base64"})", PalvineError::Kind::invalidPCM},
    };
    for (const auto& c : cases) {
        const auto got = send(
            Answer::stream(pieces("{\"type\":\"say_open\"}\n" + c.badLine + "\n{\"type\":\"audio_end\"}\n", 7), 2ms));
        ASSERT_TRUE(spinUntil([&] { return got->ended; }));
        EXPECT_EQ(kinds(got->events), (QList<C>{C::opened, C::speechAdmitted})) << c.badLine.constData();
        const auto error = palvineError(got->error);
        ASSERT_TRUE(error) << describe(got->error);
        EXPECT_EQ(error->kind(), c.kind) << c.badLine.constData();
    }

    const auto malformed =
        send(Answer::ndjson({"{\"type\":\"say_open\"}", "{\"type\":", "{\"type\":\"audio_end\"}"}, 2ms));
    ASSERT_TRUE(spinUntil([&] { return malformed->ended; }));
    EXPECT_EQ(kinds(malformed->events), (QList<C>{C::opened, C::speechAdmitted}));
    EXPECT_THROW(std::rethrow_exception(malformed->error), DecodingError);
}
