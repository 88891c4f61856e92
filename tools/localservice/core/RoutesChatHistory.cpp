#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace palvine::localservice {

namespace {

QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The turns of this run, remembered per companion in memory as the service stores them: the
// fixture's history first, then each turn's line and its reply.
struct Conversations {
    QJsonArray history;
    QJsonArray script;
    qint64 turns = 0;
    QHash<QString, QJsonArray> added;
    // A turn posted again under the same client request id is stored once.
    QSet<QString> requestIDs;
};

// The scripted reply as the service streams it: the line in pieces of a few words, then the whole reply.
Answer chatStream(const QJsonObject& reply)
{
    const QString say = reply.value(QStringLiteral("say")).toString();
    QList<QByteArray> lines{line({{QStringLiteral("type"), QStringLiteral("say_open")}})};
    const QStringList words = say.split(u' ', Qt::SkipEmptyParts);
    constexpr qsizetype wordsPerDelta = 3;
    for (qsizetype i = 0; i < words.size(); i += wordsPerDelta) {
        QString piece = words.mid(i, wordsPerDelta).join(u' ');
        if (i + wordsPerDelta < words.size())
            piece += u' ';
        lines.append(line({{QStringLiteral("type"), QStringLiteral("say_delta")}, {QStringLiteral("text"), piece}}));
    }
    lines.append(line({{QStringLiteral("type"), QStringLiteral("reply")}, {QStringLiteral("reply"), reply}}));
    lines.append(line({{QStringLiteral("type"), QStringLiteral("complete")}, {QStringLiteral("reply"), reply}}));
    return Answer::ndjson(lines, std::chrono::milliseconds(40));
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

Answer answerTurn(Conversations& store, const RecordedRequest& request)
{
    if (store.script.isEmpty())
        return Answer::json(500, R"({"error":"no_script"})");
    const qint64 turn = store.turns++;
    const QJsonObject scripted = store.script.at(int(turn % store.script.size())).toObject();
    const QString say = scripted.value(QStringLiteral("say")).toString();
    const QString replyID = QStringLiteral("msg_local_%1").arg(turn);
    const QString userID = QStringLiteral("msg_local_user_%1").arg(turn);
    const QJsonObject reply{
        {QStringLiteral("say"), say},
        {QStringLiteral("feel"), scripted.value(QStringLiteral("feel"))},
        {QStringLiteral("action"), scripted.value(QStringLiteral("action"))},
        {QStringLiteral("affect_delta"), 1},
        {QStringLiteral("suggested_replies"), scripted.value(QStringLiteral("suggested_replies"))},
        {QStringLiteral("source"), QStringLiteral("llm")},
        {QStringLiteral("message_id"), replyID},
        {QStringLiteral("user_message_id"), userID},
    };

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString requestID = body.value(QStringLiteral("client_request_id")).toString();
    const QString text = body.value(QStringLiteral("text")).toString();
    if (!text.isEmpty() && (requestID.isEmpty() || !store.requestIDs.contains(requestID))) {
        if (!requestID.isEmpty())
            store.requestIDs.insert(requestID);
        QJsonArray& added = store.added[request.pathParameters.value(QStringLiteral("id"))];
        added.append(QJsonObject{{QStringLiteral("id"), userID},
                                 {QStringLiteral("role"), QStringLiteral("user")},
                                 {QStringLiteral("content"), text},
                                 {QStringLiteral("created_at"), now()}});
        added.append(QJsonObject{{QStringLiteral("id"), replyID},
                                 {QStringLiteral("role"), QStringLiteral("pet")},
                                 {QStringLiteral("content"), say},
                                 {QStringLiteral("created_at"), now()},
                                 {QStringLiteral("source"), QStringLiteral("llm")},
                                 {QStringLiteral("feel"), scripted.value(QStringLiteral("feel"))}});
    }
    return chatStream(reply);
}

void installChatHistory(LocalService& service, const QString& fixtureFolder)
{
    auto store = std::make_shared<Conversations>();
    store->history = QJsonDocument::fromJson(fixtureBytes(fixtureFolder, QStringLiteral("companion/chat-history.json")))
                         .object()
                         .value(QStringLiteral("messages"))
                         .toArray();
    store->script = QJsonDocument::fromJson(fixtureBytes(fixtureFolder, QStringLiteral("features/chat-script.json")))
                        .object()
                        .value(QStringLiteral("replies"))
                        .toArray();

    const Handler turn = [store](const RecordedRequest& request) { return answerTurn(*store, request); };
    service.route("POST", QStringLiteral("/api/companions/{id}/chat"), turn);
    // A turn sent with its request (the companion's own chat turn) streams the same scripted replies.
    service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"), turn);

    service.route("GET", QStringLiteral("/api/companions/{id}/chat"), [store](const RecordedRequest& request) {
        QJsonArray messages = store->history;
        for (const QJsonValue& message : store->added.value(request.pathParameters.value(QStringLiteral("id"))))
            messages.append(message);
        return Answer::json(200, QJsonObject{{QStringLiteral("messages"), messages}});
    });
}

} // namespace

RouteGroup chatHistoryRoutes()
{
    return {{}, &installChatHistory};
}

} // namespace palvine::localservice
