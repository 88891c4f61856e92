#include "PalvineTransport/Transport/NetworkSession.h"
#include "PalvineTransport/Transport/URLError.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace palvine {
namespace {

using localservice::Answer;
using namespace std::chrono_literals;

// A plain socket server that reads each request's head and then closes the connection without a
// byte of answer: the case in which Qt's HTTP layer would quietly send the request again.
class ClosingServer {
public:
    ClosingServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_pending[socket] += socket->readAll();
                    if (!m_pending[socket].contains("\r\n\r\n"))
                        return;
                    m_pending.remove(socket);
                    ++received;
                    socket->close();
                    socket->deleteLater();
                });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/x").arg(m_server.serverPort())); }

    int received = 0;

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

struct MethodCase {
    const char* method;
    QByteArray body;
};

class SentOnceTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(SentOnceTest, AConnectionClosedBeforeTheAnswerIsReportedNotResent)
{
    ClosingServer server;
    NetworkSession session({});
    const auto outcome = std::make_shared<test::Outcome<HttpReply>>();
    test::drive(session.data(QNetworkRequest(server.url()), GetParam().method, GetParam().body, 1024), outcome);
    ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
    test::spinUntil([] { return false; }, 200); // a quiet re-send would arrive now

    EXPECT_EQ(server.received, 1);
    const auto error = outcome->errorAs<URLError>();
    ASSERT_TRUE(error) << test::describe(outcome->error);
    EXPECT_EQ(error->code(), URLError::networkConnectionLost);
}

INSTANTIATE_TEST_SUITE_P(Methods, SentOnceTest,
                         ::testing::Values(MethodCase{"POST", "{\"turn\":1}"}, MethodCase{"POST", {}},
                                           MethodCase{"GET", {}}, MethodCase{"DELETE", {}}),
                         [](const auto& info) {
                             return std::string(info.param.method) + (info.param.body.isEmpty() ? "Empty" : "Body");
                         });

using SentOnceClientTest = test::ClientFixture;

// Through the client: a POST reaches the service once, a GET twice (its one retry), never more.
TEST_F(SentOnceClientTest, DroppedConnectionsReachTheServiceAtMostTheAllowedTimes)
{
    service().route("POST", "/api/adopt", Answer::closeConnection());
    const auto post = run(client->send<JSONValue>({"api/adopt", "POST", "{}"}));
    EXPECT_EQ(post.errorAs<URLError>().value_or(URLError(URLError::unknown)).code(), URLError::networkConnectionLost);
    EXPECT_EQ(service().requests().size(), 1);

    service().clearRequests();
    service().route("GET", "/api/list", Answer::closeConnection());
    auto get = start(client->send<JSONValue>({"api/list", "GET"}));
    ASSERT_TRUE(test::spinUntil([&] { return clock->pendingSleeps() == 1 || get->finished; }));
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return get->finished; }));
    test::spinUntil([] { return false; }, 200);
    EXPECT_EQ(get->errorAs<URLError>().value_or(URLError(URLError::unknown)).code(), URLError::networkConnectionLost);
    EXPECT_EQ(service().requests().size(), 2);
}

} // namespace
} // namespace palvine
