#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tests/PalvineTransport/Stores/LogCapture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/NDJSONParser.h"
#include "Platform/Async/CancellationError.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using namespace std::chrono_literals;

namespace {

struct Collected {
    QList<ChatEvent::Case> events;
    std::exception_ptr error;
    bool ended = false;
};

QCoro::Task<void> collect(ChatEventStream stream, std::shared_ptr<Collected> into, int stopAfter = -1)
{
    try {
        while (std::optional<ChatEvent> event = co_await stream.next()) {
            into->events.append(event->kind());
            if (into->events.size() == stopAfter)
                break; // dropping the stream cancels its work
        }
    } catch (...) {
        into->error = std::current_exception();
    }
    into->ended = true;
}

const QByteArray replyJSON = R"({"say":"hi","affect_delta":1,"suggested_replies":[],"source":"llm"})";

} // namespace

class StreamChat : public ClientFixture {
protected:
    Collected consume(ChatEventStream stream, int stopAfter = -1)
    {
        auto into = std::make_shared<Collected>();
        collect(std::move(stream), into, stopAfter);
        EXPECT_TRUE(spinUntil([&] { return into->ended; }));
        return *into;
    }
    ChatEventStream plain(bool spoken = false, std::optional<NativeChatPhoto> photo = std::nullopt, QString id = "p1")
    {
        return client->chat().stream(id, "hello", true, JSONValue(JSONValue::Object{{"mood", JSONValue("calm")}}),
                                     photo, spoken, std::nullopt);
    }
};

TEST_F(StreamChat, EventLinesBecomeEventsInOrder)
{
    service().route("POST", "/api/companions/{id}/chat",
                    Answer::stream({"{\"type\":\"say_open\"}\n{\"type\":\"say_delta\",\"text\":\"Hel\"}\n\n",
                                    "{\"type\":\"complete\",\"reply\":" + replyJSON + "}"},
                                   20ms, "application/x-ndjson; charset=utf-8"));
    const Collected got = consume(plain(true));
    ASSERT_FALSE(got.error);
    EXPECT_EQ(got.events, (QList<ChatEvent::Case>{ChatEvent::Case::opened, ChatEvent::Case::speechAdmitted,
                                                  ChatEvent::Case::delta, ChatEvent::Case::complete}));

    const auto request = service().requests().at(0);
    EXPECT_EQ(request.path, "/api/companions/p1/chat");
    EXPECT_EQ(request.header("Accept"), "application/x-ndjson");
    EXPECT_FALSE(request.header("X-Palvine-Agent-Features"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.keys(), (QStringList{"input_mode", "snapshot", "speak", "text"}));
    EXPECT_EQ(body["input_mode"].toString(), "voice");
}

TEST_F(StreamChat, TimingLogFollowsTheStreamedTurnOnly)
{
    const auto timing = [](const QStringList& lines) {
        QStringList out;
        for (QString line : lines)
            out.append(line.replace(QRegularExpression(QStringLiteral("_ms=\\d+")), QStringLiteral("_ms=N")));
        return out;
    };
    {
        LogCapture log("palvine.com.palvine.native.voice-timing");
        service().route(
            "POST", "/api/companions/{id}/chat",
            Answer::stream({"{\"type\":\"say_delta\",\"text\":\"Hel\"}\n{\"type\":\"say_delta\",\"text\":\"lo\"}\n",
                            "{\"type\":\"complete\",\"reply\":" + replyJSON + "}"},
                           20ms, "application/x-ndjson"));
        ASSERT_FALSE(consume(plain()).error);
        EXPECT_EQ(timing(log.lines()), (QStringList{"voice_wire headers_ms=N progressive=true",
                                                    "voice_wire first_delta_ms=N first_chunk_characters=3",
                                                    "voice_wire complete_ms=N deltas=2 characters=5 audio_chunks=0"}));
    }
    {
        // A single document logs its head but no events; a refusal logs nothing.
        LogCapture log("palvine.com.palvine.native.voice-timing");
        service().route("POST", "/api/companions/{id}/chat", Answer::json(200, replyJSON));
        ASSERT_FALSE(consume(plain()).error);
        service().route("POST", "/api/companions/{id}/chat", Answer::json(503, "{}"));
        ASSERT_TRUE(consume(plain()).error);
        EXPECT_EQ(timing(log.lines()), QStringList{"voice_wire headers_ms=N progressive=false"});
    }
}

TEST_F(StreamChat, PhotoTurnGoesToLifeChat)
{
    service().route("POST", "/api/native/v1/companions/{id}/life/chat", Answer::json(200, replyJSON));
    const Collected got = consume(plain(true, NativeChatPhoto{"k1", "r1"}));
    ASSERT_FALSE(got.error);
    EXPECT_EQ(got.events,
              (QList<ChatEvent::Case>{ChatEvent::Case::opened, ChatEvent::Case::reply, ChatEvent::Case::complete}));
    const QJsonObject body = QJsonDocument::fromJson(service().requests().at(0).body).object();
    EXPECT_EQ(body.keys(), (QStringList{"client_request_id", "key", "snapshot", "speak", "text"}));
}

TEST_F(StreamChat, RefusedTurnCarriesTheFirstBytesOfTheAnswer)
{
    QByteArray long_(10'000, 'x');
    long_[1] = '\xff';
    service().route("POST", "/api/companions/{id}/chat", Answer::bytes(201, long_, "text/plain"));
    const Collected got = consume(plain());
    const auto error = palvineError(got.error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status(), 201);
    EXPECT_EQ(error->body(), QString::fromUtf8(long_.left(4096)));
}

TEST_F(StreamChat, OverlongLineFailsAfterEarlierEvents)
{
    const QByteArray line(NDJSONParser::maximumLineBytes + 1, 'a');
    service().route("POST", "/api/companions/{id}/chat", Answer::stream({"{\"type\":\"say_open\"}\n", line}));
    const Collected got = consume(plain());
    EXPECT_EQ(got.events.size(), 2);
    ASSERT_TRUE(palvineError(got.error));
    EXPECT_EQ(palvineError(got.error)->kind(), PalvineError::Kind::oversizedStream);
}

TEST_F(StreamChat, BadIdentifierOrNoTokenSendsNothing)
{
    EXPECT_EQ(palvineError(consume(plain(false, std::nullopt, "a/b")).error)->kind(),
              PalvineError::Kind::invalidResponse);
    EXPECT_EQ(palvineError(consume(plain(false, std::nullopt, "")).error)->kind(), PalvineError::Kind::invalidResponse);
    setToken(std::nullopt);
    EXPECT_EQ(palvineError(consume(plain()).error)->kind(), PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(StreamChat, StoppingEarlyCancelsTheWork)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 50; ++i)
        lines.append(R"({"type":"say_delta","text":"x"})");
    service().route("POST", "/api/companions/{id}/chat", Answer::ndjson(lines, 50ms));
    const Collected got = consume(plain(), 1);
    EXPECT_EQ(got.events.size(), 1);
    EXPECT_FALSE(got.error);
}
