#include "tests/support/LocalServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using palvine::test::HttpResult;
using palvine::test::LocalServiceFixture;
using palvine::test::sendRequest;

namespace {

class ChatHistoryRoutesTest : public LocalServiceFixture {
protected:
    QJsonArray history(const QString& pet)
    {
        const HttpResult result =
            sendRequest(manager, trustedRequest(QStringLiteral("/api/companions/%1/chat").arg(pet)));
        EXPECT_EQ(result.status, 200);
        return QJsonDocument::fromJson(result.body).object().value(QStringLiteral("messages")).toArray();
    }
    // Sends one turn and reads its stream to the end; answers the reply's message id.
    QString turn(const QString& path, const QJsonObject& body)
    {
        QNetworkRequest request = trustedRequest(path);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const HttpResult result =
            sendRequest(manager, request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
        EXPECT_EQ(result.status, 200);
        const QList<QByteArray> lines = result.body.trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last())
            .object()
            .value(QStringLiteral("reply"))
            .toObject()
            .value(QStringLiteral("message_id"))
            .toString();
    }

    QNetworkAccessManager manager;
};

} // namespace

TEST_F(ChatHistoryRoutesTest, TheHistoryKeepsEachTurnOfTheRunOncePerCompanion)
{
    const qsizetype fixed = history(QStringLiteral("pet_mochi")).size();
    ASSERT_GT(fixed, 0);

    const QString first = turn(QStringLiteral("/api/companions/pet_mochi/chat"), {{"text", "Hello there"}});
    const QJsonObject agentTurn{{"text", "Second line"}, {"client_request_id", "6f1c0de4-0000-4000-8000-000000000001"}};
    const QString second = turn(QStringLiteral("/api/native/v1/companions/pet_mochi/turns"), agentTurn);
    // A retry posts the same request again: the service stores it once.
    turn(QStringLiteral("/api/native/v1/companions/pet_mochi/turns"), agentTurn);

    const QJsonArray messages = history(QStringLiteral("pet_mochi"));
    ASSERT_EQ(messages.size(), fixed + 4);
    const QJsonObject line = messages.at(fixed).toObject();
    EXPECT_EQ(line.value(QStringLiteral("role")).toString(), QStringLiteral("user"));
    EXPECT_EQ(line.value(QStringLiteral("content")).toString(), QStringLiteral("Hello there"));
    EXPECT_TRUE(line.value(QStringLiteral("created_at")).isString());
    const QJsonObject reply = messages.at(fixed + 1).toObject();
    EXPECT_EQ(reply.value(QStringLiteral("id")).toString(), first) << "the history names the streamed reply's id";
    EXPECT_FALSE(reply.value(QStringLiteral("content")).toString().isEmpty());
    EXPECT_EQ(messages.at(fixed + 2).toObject().value(QStringLiteral("content")).toString(),
              QStringLiteral("Second line"));
    EXPECT_EQ(messages.at(fixed + 3).toObject().value(QStringLiteral("id")).toString(), second);

    EXPECT_EQ(history(QStringLiteral("pet_other")).size(), fixed) << "another companion's history is untouched";
}
