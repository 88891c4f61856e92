#include "tests/support/LocalServiceFixture.h"
#include "tools/localservice/core/Fixtures.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

using namespace palvine::localservice;
using palvine::test::HttpResult;
using palvine::test::LocalServiceFixture;
using palvine::test::sendRequest;
using namespace std::chrono_literals;

namespace {

QJsonObject jsonObject(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

} // namespace

class LocalServiceTest : public LocalServiceFixture {
protected:
    QNetworkAccessManager manager;
};

TEST_F(LocalServiceTest, RegisteredRouteAnswersAndRecordsTheRequest)
{
    service().route("POST", QStringLiteral("/api/companions/{id}/notes"), [](const RecordedRequest& request) {
        return Answer::json(201, QJsonObject{{QStringLiteral("id"), request.pathParameters.value(QStringLiteral("id"))},
                                             {QStringLiteral("echo"), QString::fromUtf8(request.body)}})
            .withHeader("X-Served-By", "local");
    });

    QNetworkRequest request = trustedRequest(QStringLiteral("/api/companions/c%2042/notes?a=1&b=x%20y&a=2"));
    request.setRawHeader("X-Custom-Header", "Value One");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    const HttpResult result = sendRequest(manager, request, "POST", QByteArrayLiteral("hello\nbody"));

    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(result.header("X-Served-By"), QByteArray("local"));
    const QJsonObject answer = jsonObject(result.body);
    EXPECT_EQ(answer.value(QStringLiteral("id")).toString(), QStringLiteral("c 42"));
    EXPECT_EQ(answer.value(QStringLiteral("echo")).toString(), QStringLiteral("hello\nbody"));

    ASSERT_EQ(service().requests().size(), 1);
    const RecordedRequest recorded = service().requests().constFirst();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.path, "/api/companions/c%2042/notes");
    EXPECT_EQ(recorded.query, "a=1&b=x%20y&a=2");
    const QList<QPair<QString, QString>> items{{QStringLiteral("a"), QStringLiteral("1")},
                                               {QStringLiteral("b"), QStringLiteral("x y")},
                                               {QStringLiteral("a"), QStringLiteral("2")}};
    EXPECT_EQ(recorded.queryItems, items);
    EXPECT_EQ(recorded.queryValue(QStringLiteral("b")), QStringLiteral("x y"));
    EXPECT_EQ(recorded.header("x-custom-header"), QByteArray("Value One"));
    EXPECT_EQ(recorded.header("Content-Type"), QByteArray("text/plain"));
    EXPECT_EQ(recorded.body, "hello\nbody");
    EXPECT_EQ(recorded.pathParameters.value(QStringLiteral("id")), QStringLiteral("c 42"));
}

// QNetworkAccessManager cannot repeat a header, so this speaks HTTP over the TLS socket directly.
TEST_F(LocalServiceTest, RecordsRepeatedHeadersAsReceived)
{
    service().route("GET", QStringLiteral("/raw"), Answer::json(200, QByteArrayLiteral("{}")));
    QSslSocket socket;
    socket.setSslConfiguration(trustingConfiguration());
    QObject::connect(&socket, &QSslSocket::encrypted, &socket, [&socket] {
        socket.write("GET /raw HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Repeat: one\r\nAccept: */*\r\nx-repeat: two\r\n"
                     "Zeta: z\r\nAlpha: a\r\nX-REPEAT: three\r\nMiddle: m\r\n\r\n");
    });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service().port());
    ASSERT_TRUE(service().waitForRequests(1, 10s)) << socket.errorString().toStdString();

    const RecordedRequest recorded = service().requests().constFirst();
    const QList<QPair<QByteArray, QByteArray>> expected{{"Host", "127.0.0.1"}, {"X-Repeat", "one"}, {"Accept", "*/*"},
                                                        {"x-repeat", "two"},   {"Zeta", "z"},       {"Alpha", "a"},
                                                        {"X-REPEAT", "three"}, {"Middle", "m"}};
    EXPECT_EQ(recorded.headers, expected);
    EXPECT_EQ(recorded.headerValues("x-repeat"), (QList<QByteArray>{"one", "two", "three"}));
}

TEST_F(LocalServiceTest, StreamedAnswerArrivesInChunksAndReassemblesExactly)
{
    const QList<QByteArray> chunks{"{\"type\":\"say_open\"}\n{\"type\":\"say_", "delta\",\"text\":\"Hi\"}\n",
                                   "{\"type\":\"complete\"}"};
    service().route("POST", QStringLiteral("/api/stream"), Answer::stream(chunks, 50ms));
    service().route("POST", QStringLiteral("/api/lines"), Answer::ndjson({"{\"n\":1}", "{\"n\":2}"}, 50ms));

    const HttpResult streamed = sendRequest(manager, trustedRequest(QStringLiteral("/api/stream")), "POST", "{}");
    ASSERT_TRUE(streamed.finished);
    EXPECT_EQ(streamed.error, QNetworkReply::NoError);
    EXPECT_EQ(streamed.status, 200);
    EXPECT_EQ(streamed.header("Content-Type"), QByteArray("application/x-ndjson"));
    EXPECT_GT(streamed.reads.size(), 1);
    EXPECT_EQ(streamed.body.split('\n'),
              (QList<QByteArray>{"{\"type\":\"say_open\"}", "{\"type\":\"say_delta\",\"text\":\"Hi\"}",
                                 "{\"type\":\"complete\"}"}));

    const HttpResult lines = sendRequest(manager, trustedRequest(QStringLiteral("/api/lines")), "POST", "{}");
    ASSERT_TRUE(lines.finished);
    EXPECT_EQ(lines.body, "{\"n\":1}\n{\"n\":2}\n");
}

TEST_F(LocalServiceTest, StreamCutBeforeItsEndFailsTheReplyAfterTheSentLines)
{
    service().route("GET", QStringLiteral("/api/cut"), Answer::ndjson({"{\"n\":1}"}, 20ms).cutAfterStream());

    const HttpResult result = sendRequest(manager, trustedRequest(QStringLiteral("/api/cut")));
    ASSERT_TRUE(result.finished);
    EXPECT_NE(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.body, "{\"n\":1}\n");
}

TEST_F(LocalServiceTest, TlsWorksOnlyWhenTheClientTrustsTheRunsCertificate)
{
    const HttpResult trusted = sendRequest(manager, trustedRequest(QStringLiteral("/api/native/v1/capabilities")));
    ASSERT_TRUE(trusted.finished);
    EXPECT_EQ(trusted.error, QNetworkReply::NoError);

    QNetworkAccessManager otherManager; // no TLS session shared with the trusting one
    const HttpResult untrusted =
        sendRequest(otherManager, QNetworkRequest(url(QStringLiteral("/api/native/v1/capabilities"))));
    ASSERT_TRUE(untrusted.finished);
    EXPECT_EQ(untrusted.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(untrusted.status, 0);
}

TEST_F(LocalServiceTest, ServesTheCapabilitiesFixture)
{
    const HttpResult result = sendRequest(manager, trustedRequest(QStringLiteral("/api/native/v1/capabilities")));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.header("Content-Type"), QByteArray("application/json"));

    const QJsonObject capabilities = jsonObject(result.body);
    EXPECT_EQ(capabilities.value(QStringLiteral("contract_version")).toInt(), 1);
    EXPECT_EQ(capabilities.value(QStringLiteral("min_supported_contract")).toInt(), 1);
    EXPECT_TRUE(capabilities.value(QStringLiteral("build_id")).isString());
    const QJsonObject features = capabilities.value(QStringLiteral("features")).toObject();
    for (const char* required : {"email_bearer", "revision", "private_media", "studio", "bond"})
        EXPECT_TRUE(features.value(QLatin1String(required)).isBool()) << required;
}

TEST_F(LocalServiceTest, ServesTheGameFilmsWithoutCredentials)
{
    for (const char* path : {"/videos/rps/rock_win.mp4", "/videos/workout/squat-1.mp4"}) {
        const HttpResult result = sendRequest(manager, trustedRequest(QString::fromLatin1(path)));
        ASSERT_TRUE(result.finished) << path;
        EXPECT_EQ(result.status, 200) << path;
        EXPECT_EQ(result.header("Content-Type"), QByteArray("video/mp4")) << path;
        EXPECT_TRUE(result.body.mid(4, 4) == "ftyp") << path;
    }
    EXPECT_EQ(sendRequest(manager, trustedRequest(QStringLiteral("/videos/rps/rock_win.mov"))).status, 404);
}

TEST_F(LocalServiceTest, UnknownPathGives404WithAJsonBody)
{
    const HttpResult result = sendRequest(manager, trustedRequest(QStringLiteral("/api/native/v1/nothing-here")));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(jsonObject(result.body).value(QStringLiteral("error")).toString(), QStringLiteral("not_found"));
    ASSERT_EQ(service().requests().size(), 1);
}

TEST_F(LocalServiceTest, SequenceAnswersInTurnThenRepeatsTheLast)
{
    service().routeSequence("GET", QStringLiteral("/api/retry"),
                            {Answer::json(503, QByteArrayLiteral("{}")), Answer::json(503, QByteArrayLiteral("{}")),
                             Answer::json(200, QByteArrayLiteral("{\"ok\":true}"))});
    QList<int> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.append(sendRequest(manager, trustedRequest(QStringLiteral("/api/retry"))).status);
    EXPECT_EQ(statuses, (QList<int>{503, 503, 200, 200}));
}

TEST_F(LocalServiceTest, DroppedAndDelayedAnswersReachTheClientAsFailures)
{
    service().route("GET", QStringLiteral("/api/drop"), Answer::closeConnection());
    service().route("GET", QStringLiteral("/api/slow"), Answer::json(200, QByteArrayLiteral("{}")).after(30s));

    const HttpResult dropped = sendRequest(manager, trustedRequest(QStringLiteral("/api/drop")));
    ASSERT_TRUE(dropped.finished);
    EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);

    QNetworkRequest slow = trustedRequest(QStringLiteral("/api/slow"));
    slow.setTransferTimeout(200);
    const HttpResult timedOut = sendRequest(manager, slow);
    ASSERT_TRUE(timedOut.finished);
    EXPECT_EQ(timedOut.error, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(timedOut.status, 0);
}

TEST(LocalServiceFixtures, MissingFixtureFolderIsAnErrorAndRegistersNothing)
{
    QTemporaryDir empty;
    LocalService service;
    QString error;
    EXPECT_FALSE(Fixtures::install(service, empty.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("capabilities.json"))) << error.toStdString();
}
