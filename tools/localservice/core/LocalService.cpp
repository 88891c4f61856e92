#include "tools/localservice/core/LocalService.h"

#include <QAbstractHttpServer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

namespace palvine::localservice {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

RecordedRequest record(const QHttpServerRequest& request)
{
    RecordedRequest recorded;
    const QUrl url = request.url();
    recorded.method = methodName(request.method());
    recorded.path = url.path(QUrl::FullyEncoded).toUtf8();
    recorded.query = url.query(QUrl::FullyEncoded).toUtf8();
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& item : items)
        recorded.queryItems.append({item.first, item.second});
    for (const auto& header : request.headers())
        recorded.headers.append({header.first, header.second});
    recorded.body = request.body();
    return recorded;
}

bool isParameter(const QString& segment)
{
    return segment.size() > 2 && segment.startsWith(u'{') && segment.endsWith(u'}');
}

bool hasHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return std::nullopt;
}

QList<QByteArray> RecordedRequest::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(entry.second);
    }
    return values;
}

std::optional<QString> RecordedRequest::queryValue(const QString& name) const
{
    for (const auto& item : queryItems) {
        if (item.first == name)
            return item.second;
    }
    return std::nullopt;
}

Answer Answer::json(int status, const QByteArray& json)
{
    return bytes(status, json, "application/json");
}

Answer Answer::json(int status, const QJsonValue& json)
{
    const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    return bytes(status, document.toJson(QJsonDocument::Compact), "application/json");
}

Answer Answer::bytes(int status, const QByteArray& body, const QByteArray& contentType)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    answer.headers.append({"Content-Type", contentType});
    return answer;
}

Answer Answer::ndjson(const QList<QByteArray>& lines, std::chrono::milliseconds chunkDelay)
{
    QList<QByteArray> chunks;
    chunks.reserve(lines.size());
    for (const auto& line : lines)
        chunks.append(line + '\n');
    return stream(chunks, chunkDelay);
}

Answer Answer::stream(const QList<QByteArray>& chunks, std::chrono::milliseconds chunkDelay,
                      const QByteArray& contentType)
{
    Answer answer;
    answer.streamed = true;
    answer.chunks = chunks;
    answer.chunkDelay = chunkDelay;
    answer.headers.append({"Content-Type", contentType});
    return answer;
}

Answer Answer::noContent()
{
    Answer answer;
    answer.status = 204;
    return answer;
}

Answer Answer::closeConnection()
{
    Answer answer;
    answer.status = 0;
    answer.dropConnection = true;
    return answer;
}

Answer& Answer::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

Answer& Answer::after(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

Answer& Answer::cutAfterStream()
{
    cutAfterChunks = true;
    return *this;
}

struct LocalService::Route {
    QByteArray method;
    QString path;
    QStringList segments;
    Handler handler;

    // Answers whether the raw path matches, filling the decoded parameters.
    bool matches(const QByteArray& requestMethod, const QByteArray& rawPath, QHash<QString, QString>& parameters) const
    {
        if (requestMethod != method)
            return false;
        const QList<QByteArray> parts = rawPath.split('/');
        if (parts.size() != segments.size())
            return false;
        QHash<QString, QString> found;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString decoded = QUrl::fromPercentEncoding(parts[i]);
            if (isParameter(segments[i])) {
                if (decoded.isEmpty())
                    return false;
                found.insert(segments[i].mid(1, segments[i].size() - 2), decoded);
            } else if (decoded != segments[i]) {
                return false;
            }
        }
        parameters = found;
        return true;
    }
};

// The responder of one request and a guard on its connection, which may close while an answer waits.
struct LocalService::Exchange {
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;

    bool connected() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
};

class LocalService::Server : public QAbstractHttpServer {
public:
    explicit Server(LocalService* owner) : m_owner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        auto exchange = std::make_shared<Exchange>(Exchange{makeResponder(request, socket), socket});
        m_owner->handle(record(request), exchange);
        return true;
    }

    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    LocalService* m_owner;
};

LocalService::LocalService(QObject* parent) : QObject(parent), m_server(std::make_unique<Server>(this)) {}

LocalService::~LocalService()
{
    // Pending answers hold responders of the server's connections: they go before the server does.
    qDeleteAll(findChildren<QTimer*>(Qt::FindDirectChildrenOnly));
}

void LocalService::later(std::chrono::milliseconds delay, std::function<void()> work)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(delay);
}

void LocalService::useTls(const QSslCertificate& certificate, const QSslKey& key)
{
    m_server->sslSetup(certificate, key);
    m_tls = true;
}

quint16 LocalService::listen(const QHostAddress& address, quint16 port)
{
    m_address = address;
    m_port = m_server->listen(address, port);
    return m_port;
}

QUrl LocalService::baseUrl() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    url.setPath(QStringLiteral("/"));
    return url;
}

void LocalService::route(const QByteArray& method, const QString& path, Answer answer)
{
    route(method, path, [answer](const RecordedRequest&) { return answer; });
}

void LocalService::route(const QByteArray& method, const QString& path, Handler handler)
{
    removeRoute(method, path);
    auto entry = std::make_shared<Route>();
    entry->method = method;
    entry->path = path;
    entry->segments = path.split(u'/');
    entry->handler = std::move(handler);
    m_routes.append(entry);
}

void LocalService::routeSequence(const QByteArray& method, const QString& path, QList<Answer> answers)
{
    if (answers.isEmpty())
        answers.append(Answer::json(500, QByteArray(R"({"error":"no_answer"})")));
    auto queue = std::make_shared<QList<Answer>>(std::move(answers));
    route(method, path,
          [queue](const RecordedRequest&) { return queue->size() > 1 ? queue->takeFirst() : queue->first(); });
}

void LocalService::removeRoute(const QByteArray& method, const QString& path)
{
    m_routes.removeIf([&](const auto& entry) { return entry->method == method && entry->path == path; });
}

bool LocalService::waitForRequests(qsizetype count, std::chrono::milliseconds timeout)
{
    if (m_requests.size() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &LocalService::requestReceived, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    timer.start(timeout);
    loop.exec();
    return m_requests.size() >= count;
}

void LocalService::handle(RecordedRequest request, std::shared_ptr<Exchange> exchange)
{
    std::shared_ptr<Route> matched;
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if ((*it)->matches(request.method, request.path, request.pathParameters)) {
            matched = *it;
            break;
        }
    }
    m_requests.append(request);
    emit requestReceived(request);

    Answer answer;
    if (matched) {
        answer = matched->handler(request);
    } else {
        QJsonObject body{
            {QStringLiteral("error"), QStringLiteral("not_found")},
            {QStringLiteral("message"), QStringLiteral("No route for %1 %2")
                                            .arg(QString::fromUtf8(request.method), QString::fromUtf8(request.path))}};
        answer = Answer::json(404, body);
    }
    // Answering from the event loop keeps the server's own request handling out of the way of a
    // connection that this answer closes.
    later(answer.delay, [this, request, answer, exchange] { dispatch(request, answer, exchange); });
}

void LocalService::dispatch(RecordedRequest request, Answer answer, std::shared_ptr<Exchange> exchange)
{
    if (!exchange->connected()) {
        emit requestAnswered(request, 0);
        return;
    }
    if (answer.dropConnection) {
        exchange->socket->abort();
        emit requestAnswered(request, 0);
        return;
    }
    QHttpServerResponder& responder = exchange->responder;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    for (const auto& header : answer.headers)
        responder.writeHeader(header.first, header.second);
    if (answer.streamed) {
        responder.writeHeader("Transfer-Encoding", "chunked");
        responder.writeBody(QByteArray()); // ends the header block so the client sees the status now
        emit requestAnswered(request, answer.status);
        sendChunks(exchange, answer.chunks, answer.chunkDelay, answer.cutAfterChunks);
        return;
    }
    if (!hasHeader(answer.headers, "Content-Length"))
        responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(request.method == "HEAD" ? QByteArray() : answer.body);
    emit requestAnswered(request, answer.status);
}

void LocalService::sendChunks(std::shared_ptr<Exchange> exchange, QList<QByteArray> chunks,
                              std::chrono::milliseconds delay, bool cut)
{
    if (!exchange->connected())
        return;
    if (chunks.isEmpty()) {
        if (cut)
            exchange->socket->disconnectFromHost(); // sends what is written, then closes without the last chunk
        else
            exchange->responder.writeBody(QByteArrayLiteral("0\r\n\r\n"));
        return;
    }
    const QByteArray chunk = chunks.takeFirst();
    // An empty chunk would end the body early; there is nothing to send for it.
    if (!chunk.isEmpty())
        exchange->responder.writeBody(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    later(delay, [this, exchange, chunks, delay, cut] { sendChunks(exchange, chunks, delay, cut); });
}

} // namespace palvine::localservice
