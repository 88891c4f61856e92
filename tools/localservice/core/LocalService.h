#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace palvine::localservice {

// One request as the service received it.
struct RecordedRequest {
    QByteArray method;                            // "GET", "POST", ...
    QByteArray path;                              // as received, still percent-encoded
    QByteArray query;                             // the raw text after '?', empty when there is none
    QList<QPair<QString, QString>> queryItems;    // decoded
    QList<QPair<QByteArray, QByteArray>> headers; // names and values as received, duplicates kept
    QByteArray body;
    QHash<QString, QString> pathParameters; // decoded values of the matched route's "{name}" segments

    // The first value of a header (names compare case-insensitively), or nothing.
    std::optional<QByteArray> header(const QByteArray& name) const;
    QList<QByteArray> headerValues(const QByteArray& name) const;
    std::optional<QString> queryValue(const QString& name) const;
};

// What a route answers: a whole body, a chunked stream, or a dropped connection.
struct Answer {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // A streamed answer is sent with chunked transfer coding, one chunk per entry, `chunkDelay` apart.
    bool streamed = false;
    QList<QByteArray> chunks;
    std::chrono::milliseconds chunkDelay{0};
    // A streamed answer that ends without its last chunk: the connection is cut after the chunks.
    bool cutAfterChunks = false;

    // Wait this long before answering at all.
    std::chrono::milliseconds delay{0};
    // Close the connection instead of answering (after `delay`).
    bool dropConnection = false;

    static Answer json(int status, const QByteArray& json);
    static Answer json(int status, const char* json) { return Answer::json(status, QByteArray(json)); }
    static Answer json(int status, const QJsonValue& json); // an object or an array
    static Answer bytes(int status, const QByteArray& body, const QByteArray& contentType);
    // Each line is sent as its own chunk with a line feed appended.
    static Answer ndjson(const QList<QByteArray>& lines,
                         std::chrono::milliseconds chunkDelay = std::chrono::milliseconds(20));
    // Exactly these bytes, one chunk each: lets a test end on a line without a line feed.
    static Answer stream(const QList<QByteArray>& chunks,
                         std::chrono::milliseconds chunkDelay = std::chrono::milliseconds(20),
                         const QByteArray& contentType = "application/x-ndjson");
    static Answer closeConnection();
    // 204: no body and no content type.
    static Answer noContent();

    Answer& withHeader(const QByteArray& name, const QByteArray& value);
    Answer& after(std::chrono::milliseconds wait);
    Answer& cutAfterStream();
};

using Handler = std::function<Answer(const RecordedRequest&)>;

// An HTTP(S) server on loopback that records every request and answers from registered routes.
class LocalService : public QObject {
    Q_OBJECT
public:
    explicit LocalService(QObject* parent = nullptr);
    ~LocalService() override;

    // Serves TLS with this certificate and key; call before listen().
    void useTls(const QSslCertificate& certificate, const QSslKey& key);

    // Listens on the address and port (0 picks a free one); answers the port, or 0 on failure.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:PORT/" (or http), valid once listening.
    QUrl baseUrl() const;

    // Routes match on method and path. A path is exact ("/api/x") or a pattern whose "{name}" segments
    // match any one segment ("/api/companions/{id}/chat"). A newer route wins over an older one that
    // matches; registering the same method and path again replaces the old route.
    void route(const QByteArray& method, const QString& path, Answer answer);
    void route(const QByteArray& method, const QString& path, Handler handler);
    // Answers these one after another; the last one repeats for every later request.
    void routeSequence(const QByteArray& method, const QString& path, QList<Answer> answers);
    void removeRoute(const QByteArray& method, const QString& path);

    QList<RecordedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until at least `count` requests are recorded, or the time-out passes.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

signals:
    void requestReceived(const palvine::localservice::RecordedRequest& request);
    // The status sent, or 0 when the connection was closed without an answer.
    void requestAnswered(const palvine::localservice::RecordedRequest& request, int status);

private:
    class Server;
    struct Route;
    struct Exchange;

    // Runs the work from the event loop; dropped when the service goes first.
    void later(std::chrono::milliseconds delay, std::function<void()> work);
    void handle(RecordedRequest request, std::shared_ptr<Exchange> exchange);
    void dispatch(RecordedRequest request, Answer answer, std::shared_ptr<Exchange> exchange);
    void sendChunks(std::shared_ptr<Exchange> exchange, QList<QByteArray> chunks, std::chrono::milliseconds delay,
                    bool cut);

    std::unique_ptr<Server> m_server;
    QList<std::shared_ptr<Route>> m_routes;
    QList<RecordedRequest> m_requests;
    QHostAddress m_address;
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace palvine::localservice

Q_DECLARE_METATYPE(palvine::localservice::RecordedRequest)
