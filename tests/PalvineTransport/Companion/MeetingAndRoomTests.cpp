#include "PalvineTransport/Transport/Endpoints/MeetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <ctime>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

// Switches the process's time zone for one scope.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

} // namespace

using MeetingAndRoom = ClientFixture;

TEST_F(MeetingAndRoom, MeetingDayQueryInItsOwnOrderWithMinutesWestOfUTC)
{
    struct Row {
        const char* zone;
        QByteArray minutes;
    };
    const QList<Row> rows{{"UTC0", "0"}, {"CET-1", "-60"}, {"IST-5:30", "-330"}, {"EST5", "300"}};
    const QByteArray locale = NativeCopy::locale().toUtf8();
    for (const Row& row : rows) {
        const TimeZone zone(row.zone);
        service().clearRequests();
        const auto day = run(client->meeting().day("pet_mochi", "living room", {"shell", "feather", "acorn"}));
        ASSERT_FALSE(day.error) << describe(day.error);
        EXPECT_EQ(day.value->discovered, QStringList({"feather", "shell"}));
        ASSERT_EQ(day.value->envelopes.size(), 2);
        EXPECT_FALSE(day.value->envelopes[1].kind);
        ASSERT_EQ(service().requests().size(), 1);
        EXPECT_EQ(service().requests()[0].query, "locale=" + locale + "&tzOffsetMinutes=" + row.minutes +
                                                     "&scene=living%20room&loaded=acorn,feather,shell")
            << row.zone;

        service().clearRequests();
        ASSERT_FALSE(
            run(client->meeting().postAction("pet_mochi", "discover", "feather", "living room", std::nullopt)).error);
        const QJsonObject body = QJsonDocument::fromJson(service().requests()[0].body).object();
        EXPECT_EQ(body.value("tzOffsetMinutes"), QJsonValue(row.minutes.toInt())) << row.zone;
    }

    service().clearRequests();
    ASSERT_FALSE(run(client->meeting().day("pet_mochi", "room", {})).error);
    EXPECT_TRUE(service().requests()[0].query.endsWith("&scene=room&loaded="));
}

TEST_F(MeetingAndRoom, MeetingDayAcceptsOnly200)
{
    for (const int status : {201, 304, 500}) {
        service().route("GET", "/api/native/v1/companions/{id}/meeting",
                        Answer::json(status, R"({"discovered":[],"envelopes":[]})"));
        EXPECT_EQ(palvineError(run(client->meeting().day("pet_mochi", "room", {})).error)->kind(),
                  PalvineError::Kind::invalidResponse)
            << status;
    }
}

TEST_F(MeetingAndRoom, MeetingActionsCarryAFreshIdentifierAndOnlyTheGivenMembers)
{
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        service().clearRequests();
        ASSERT_FALSE(run(client->meeting().postAction("pet_mochi", "discover", "feather", "room", std::nullopt)).error);
        const QJsonObject body = QJsonDocument::fromJson(service().requests()[0].body).object();
        EXPECT_EQ(QStringList(body.keys()),
                  QStringList({"id", "kind", "locale", "operation", "scene", "tzOffsetMinutes"}));
        ids << body.value("id").toString();
        EXPECT_EQ(ids.last(), ids.last().toLower());
        EXPECT_FALSE(QUuid(ids.last()).isNull());
    }
    EXPECT_NE(ids[0], ids[1]);

    service().clearRequests();
    ASSERT_FALSE(run(client->meeting().postAction("pet_mochi", "open", std::nullopt, std::nullopt, "env_1")).error);
    const QJsonObject open = QJsonDocument::fromJson(service().requests()[0].body).object();
    EXPECT_EQ(open.value("surpriseId"), "env_1");
    EXPECT_FALSE(open.contains("kind"));

    for (const QByteArray& reply : {QByteArray("{}"), QByteArray(R"({"first":null})")}) {
        service().route("POST", "/api/native/v1/companions/{id}/meeting", Answer::json(200, reply));
        const auto first = run(client->meeting().postAction("pet_mochi", "open", std::nullopt, std::nullopt, "e"));
        ASSERT_FALSE(first.error);
        EXPECT_FALSE(*first.value) << reply.toStdString();
    }
}

TEST_F(MeetingAndRoom, WelcomeVoiceFetchesOnlyServiceAudioPathsFromTheOrigin)
{
    // The base address has a path of its own: the audio path still starts at the origin.
    service().route("POST", "/v2/api/native/v1/companions/{id}/meeting/voice",
                    Answer::json(200, R"({"url":"/api/native/media/welcome_pet_mochi.wav","duration_ms":1800})"));
    client = makeClient(100, url("/v2/"));
    const auto voice = run(client->room().welcomeVoice("pet_mochi", "Welcome home!"));
    ASSERT_FALSE(voice.error) << describe(voice.error);
    EXPECT_TRUE(voice.value->startsWith("RIFF"));
    const auto requests = service().requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).object(), QJsonObject({{"text", "Welcome home!"}}));
    EXPECT_EQ(requests[1].path, "/api/native/media/welcome_pet_mochi.wav");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer token-1");

    service().clearRequests();
    ASSERT_FALSE(run(client->room().welcomeVoice("pet_mochi", "Hi", QString("rcpt_1"))).error);
    EXPECT_EQ(QJsonDocument::fromJson(service().requests()[0].body).object(),
              QJsonObject({{"text", "Hi"}, {"receipt", "rcpt_1"}}));

    const QList<QByteArray> refused{"/api/native/media/a.wav?x=1", "/api/native/media/a.b.wav",
                                    "/api/native/media/a/b.wav", "https://elsewhere.example/api/native/media/a.wav",
                                    "/api/native/media/a.wav\n"};
    for (const QByteArray& url : refused) {
        QJsonObject reply{{"url", QString::fromUtf8(url)}};
        service().route("POST", "/v2/api/native/v1/companions/{id}/meeting/voice",
                        Answer::json(200, QJsonDocument(reply).toJson()));
        service().clearRequests();
        EXPECT_EQ(palvineError(run(client->room().welcomeVoice("pet_mochi", "Hi")).error)->kind(),
                  PalvineError::Kind::invalidResponse)
            << url.toStdString();
        EXPECT_EQ(service().requests().size(), 1) << "no audio request for " << url.toStdString();
    }
}

TEST_F(MeetingAndRoom, FirstGreetingLineIsTheGreetingsSayOrNothing)
{
    service().route("GET", "/api/companions/{id}/greeting",
                    Answer::json(200, R"({"say":"There you are!","receipt":"r1","message_id":"m1"})"));
    const auto line = run(client->room().firstGreetingLine("pet_mochi"));
    ASSERT_FALSE(line.error) << describe(line.error);
    EXPECT_EQ(*line.value, "There you are!");
    EXPECT_EQ(service().requests().last().queryValue("first"), "1");

    service().route("GET", "/api/companions/{id}/greeting", Answer::json(200, R"({"receipt":"r1"})"));
    const auto silent = run(client->room().firstGreetingLine("pet_mochi"));
    ASSERT_FALSE(silent.error);
    EXPECT_FALSE(*silent.value);
}
