#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <utility>

#include <coroutine>
#include <memory>
#include <optional>

namespace palvine {

// An HTTP answer: the status and headers of its head, and the body read so far.
struct HttpReply {
    int status = 0; // 0: the answer was not HTTP
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of a header; names compare case-insensitively.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Owns a running reply: dropping it aborts the reply when still running and deletes it later. The reply
// belongs to its manager as well, so a manager that goes first leaves this empty rather than dangling.
class ReplyPointer {
public:
    ReplyPointer() = default;
    explicit ReplyPointer(QNetworkReply* reply) : m_reply(reply) {}
    ReplyPointer(ReplyPointer&& other) noexcept : m_reply(std::exchange(other.m_reply, nullptr)) {}
    ReplyPointer& operator=(ReplyPointer&& other) noexcept;
    ReplyPointer(const ReplyPointer&) = delete;
    ReplyPointer& operator=(const ReplyPointer&) = delete;
    ~ReplyPointer() { reset(); }

    QNetworkReply* get() const { return m_reply.data(); }
    QNetworkReply* operator->() const { return m_reply.data(); }
    explicit operator bool() const { return !m_reply.isNull(); }
    void reset();

private:
    QPointer<QNetworkReply> m_reply;
};

// Waits for the next change of a running reply: bytes to read, the head, or the end. Cancelling
// `token` ends the wait too; the caller then checks the token. Connections end with the wait.
class ReplyChange {
public:
    ReplyChange(QNetworkReply* reply, CancellationToken token) : m_reply(reply), m_token(std::move(token)) {}
    // Moved only before it suspends, as co_await does with a temporary.
    ReplyChange(ReplyChange&& other) noexcept : m_reply(other.m_reply), m_token(other.m_token) {}
    ReplyChange& operator=(ReplyChange&&) = delete;
    ~ReplyChange() { disconnect(); }

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() { disconnect(); }

private:
    void wake();
    void disconnect();

    QPointer<QNetworkReply> m_reply;
    CancellationToken m_token;
    std::coroutine_handle<> m_waiting;
    QList<QMetaObject::Connection> m_connections;
    CancellationCallback m_cancelled;
};

// Decides whether a session follows a redirect: only when the new address keeps the scheme, host and
// port of the task's first request (an explicit port never equals an absent one).
class SameOriginRedirectDelegate {
public:
    static bool follows(const std::optional<QUrl>& first, const std::optional<QUrl>& proposed);
};

// The certificate a development build trusts beside the system's, for one host only.
struct HostTrust {
    QString host;
    QList<QSslCertificate> certificates;

    // The PEM file named by PALVINE_TRUSTED_CERTIFICATE, for the host of the configured service address,
    // in a development build; absent otherwise, or when the file holds no certificate.
    static std::optional<HostTrust> fromDevelopmentEnvironment();
};

// A connection to the network: one QNetworkAccessManager that keeps no cookies, follows a redirect
// only within the origin of the first request (or never), trusts the system's certificates plus the
// ones it is given (and a development build's own certificate for its service's host), and tells time-outs, lost
// connections and refused connections apart from our own cancellation (CancellationError).
class NetworkSession : public QObject {
    Q_OBJECT
public:
    enum class Redirects {
        sameOrigin, // follow within the first request's origin
        never,      // the redirect answer itself is the final answer
    };

    explicit NetworkSession(QList<QSslCertificate> trustedCertificates, QObject* parent = nullptr)
        : NetworkSession(std::move(trustedCertificates), Redirects::sameOrigin, parent)
    {
    }
    NetworkSession(QList<QSslCertificate> trustedCertificates, Redirects redirects, QObject* parent = nullptr);

    // The configuration a request to `address` is sent with.
    const QSslConfiguration& sslConfiguration(const QUrl& address) const;

    // Sends the request and reads the whole answer. A body over `maxBytes` fails with
    // PalvineError::oversizedStream; a transport failure throws URLError; cancellation CancellationError.
    QCoro::Task<HttpReply> data(QNetworkRequest request, QByteArray method, QByteArray body, qint64 maxBytes,
                                CancellationToken token = {});

    // Sends the request and answers once the head of the final answer has arrived; the body is read by
    // the caller. The returned reply has its status and headers in `head`.
    struct Opened {
        ReplyPointer reply;
        HttpReply head;
    };
    QCoro::Task<Opened> open(QNetworkRequest request, QByteArray method, QByteArray body, CancellationToken token = {});

    // The failure of a finished reply, when it ended below HTTP; absent when it delivered an answer.
    static std::optional<int> transportFailure(QNetworkReply* reply, bool abortedByUs);
    static HttpReply head(QNetworkReply* reply);

private:
    QNetworkReply* start(QNetworkRequest request, const QByteArray& method, const QByteArray& body);
    // When `reply` is a redirect this session follows, turns the request, method and body into the next
    // hop's and answers true; throws URLError::httpTooManyRedirects past the limit.
    bool followRedirect(QNetworkReply* reply, const QUrl& first, int hop, QNetworkRequest& request, QByteArray& method,
                        QByteArray& body) const;
    QNetworkAccessManager* m_manager;
    QSslConfiguration m_ssl;
    std::optional<HostTrust> m_hostTrust;
    QSslConfiguration m_hostSsl; // m_ssl plus the host's own certificates
    Redirects m_redirects;
};

} // namespace palvine
