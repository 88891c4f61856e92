#include "PalvineTransport/Transport/NetworkSession.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/BundleInfo.h"
#include "Platform/Log.h"

#include <QFile>

#include <QNetworkCookie>
#include <QNetworkCookieJar>

#include <algorithm>
#include <cstring>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logTransport, "com.palvine.app", "Transport")

// A jar that neither keeps nor sends cookies: the service authenticates with the bearer token only.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

constexpr int maximumRedirects = 16;

// A request body that can be read once. Qt's HTTP layer re-sends a request on its own when the
// connection ends before any answer byte, and it can only do that by rewinding the body: a body that
// refuses to rewind makes it report the lost connection instead, so every send reaches the server at
// most once and the retry rules stay the client's. Random access, so Qt knows its size up front; the
// price is a "Content-Length: 0" on requests without a body.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }

    bool reset() override { return false; }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::clamp(qint64(m_bytes.size()) - pos(), qint64(0), maxSize);
        std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

// Errors Qt reports for an answer that did arrive with an HTTP status outside 2xx.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= 401 && code <= 499);
}

} // namespace

bool SameOriginRedirectDelegate::follows(const std::optional<QUrl>& first, const std::optional<QUrl>& proposed)
{
    if (!first || !proposed || first->isEmpty() || proposed->isEmpty())
        return false;
    return first->scheme() == proposed->scheme() && first->host() == proposed->host() &&
           first->port(-1) == proposed->port(-1);
}

std::optional<QByteArray> HttpReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

ReplyPointer& ReplyPointer::operator=(ReplyPointer&& other) noexcept
{
    if (this != &other) {
        reset();
        m_reply = std::exchange(other.m_reply, nullptr);
    }
    return *this;
}

void ReplyPointer::reset()
{
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

bool ReplyChange::await_ready() const
{
    return !m_reply || m_reply->isFinished() || m_token.isCancelled() || m_reply->bytesAvailable() > 0;
}

void ReplyChange::await_suspend(std::coroutine_handle<> waiting)
{
    m_waiting = waiting;
    QNetworkReply* reply = m_reply.data();
    const auto wake = [this] { this->wake(); };
    m_connections.append(QObject::connect(reply, &QNetworkReply::readyRead, reply, wake));
    m_connections.append(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake));
    m_connections.append(QObject::connect(reply, &QNetworkReply::finished, reply, wake));
    m_connections.append(QObject::connect(reply, &QObject::destroyed, wake));
    m_cancelled = m_token.onCancel(wake);
}

void ReplyChange::wake()
{
    if (!m_waiting)
        return;
    disconnect();
    std::exchange(m_waiting, {}).resume();
}

void ReplyChange::disconnect()
{
    for (const auto& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_cancelled.reset();
}

NetworkSession::NetworkSession(QList<QSslCertificate> trustedCertificates, Redirects redirects, QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_redirects(redirects)
{
    m_manager->setCookieJar(new NoCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (!trustedCertificates.isEmpty())
        m_ssl.setCaCertificates(m_ssl.caCertificates() + trustedCertificates);
    m_hostTrust = HostTrust::fromDevelopmentEnvironment();
    if (m_hostTrust) {
        m_hostSsl = m_ssl;
        m_hostSsl.setCaCertificates(m_ssl.caCertificates() + m_hostTrust->certificates);
    }
}

const QSslConfiguration& NetworkSession::sslConfiguration(const QUrl& address) const
{
    if (m_hostTrust && address.host().compare(m_hostTrust->host, Qt::CaseInsensitive) == 0)
        return m_hostSsl;
    return m_ssl;
}

std::optional<HostTrust> HostTrust::fromDevelopmentEnvironment()
{
    const std::optional<QString> path = BundleInfo::developmentVariable("PALVINE_TRUSTED_CERTIFICATE");
    if (!path || path->isEmpty())
        return std::nullopt;
    const std::optional<QString> service = BundleInfo::string(QString::fromLatin1(BundleInfo::serviceAddressKey));
    const QString host = service ? QUrl(*service).host() : QString();
    if (host.isEmpty()) {
        qCWarning(logTransport) << "trusted_certificate_unused reason=no_service_address";
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logTransport) << "trusted_certificate_unreadable path=" << *path << file.errorString();
        return std::nullopt;
    }
    HostTrust trust{host, QSslCertificate::fromData(file.readAll(), QSsl::Pem)};
    if (trust.certificates.isEmpty()) {
        qCWarning(logTransport) << "trusted_certificate_empty path=" << *path;
        return std::nullopt;
    }
    return trust;
}

QNetworkReply* NetworkSession::start(QNetworkRequest request, const QByteArray& method, const QByteArray& body)
{
    request.setSslConfiguration(sslConfiguration(request.url()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt asks caches along the way for a fresh answer only on its own GET, which this is not.
    const QVariant cacheLoad = request.attribute(QNetworkRequest::CacheLoadControlAttribute);
    const bool fresh = cacheLoad.isValid() && cacheLoad.toInt() == QNetworkRequest::AlwaysNetwork;
    if (method == "GET" && fresh && !request.hasRawHeader("Cache-Control")) {
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
    }
    // Unbuffered, so Qt reads the one-shot body itself rather than a rewindable copy of it.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new OneShotBody(body);
    QNetworkReply* reply = m_manager->sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

HttpReply NetworkSession::head(QNetworkReply* reply)
{
    HttpReply head;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    head.status = status.isValid() ? status.toInt() : 0;
    head.headers = reply->rawHeaderPairs();
    return head;
}

std::optional<int> NetworkSession::transportFailure(QNetworkReply* reply, bool abortedByUs)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    if (isStatusError(error) && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return std::nullopt;
    return URLError::fromReply(error, abortedByUs).code();
}

bool NetworkSession::followRedirect(QNetworkReply* reply, const QUrl& first, int hop, QNetworkRequest& request,
                                    QByteArray& method, QByteArray& body) const
{
    if (m_redirects == Redirects::never)
        return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    const QByteArray location = reply->rawHeader("Location");
    if (location.isEmpty())
        return false;
    const QUrl target = reply->url().resolved(QUrl::fromEncoded(location));
    if (!target.isValid() || !SameOriginRedirectDelegate::follows(first, target))
        return false; // refused: the redirect answer itself goes to the caller
    if (hop + 1 >= maximumRedirects)
        throw URLError(URLError::httpTooManyRedirects);
    QByteArray nextMethod = method;
    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST"))
        nextMethod = "GET";
    if (nextMethod != method)
        body.clear();
    request = reply->request();
    request.setUrl(target);
    method = nextMethod;
    return true;
}

QCoro::Task<HttpReply> NetworkSession::data(QNetworkRequest request, QByteArray method, QByteArray body,
                                            qint64 maxBytes, CancellationToken token)
{
    token.checkCancelled();
    const QUrl first = request.url();
    for (int hop = 0;; ++hop) {
        ReplyPointer reply(start(request, method, body));
        QByteArray received;
        bool headChecked = false;
        const auto take = [&] {
            if (!reply->isOpen())
                return;
            if (!headChecked && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                headChecked = true;
                bool known = false;
                const qint64 announced = reply->rawHeader("Content-Length").toLongLong(&known);
                if (known && announced > maxBytes)
                    throw PalvineError::oversizedStream();
            }
            if (received.size() + reply->bytesAvailable() > maxBytes)
                throw PalvineError::oversizedStream();
            received += reply->readAll();
        };
        while (reply && !reply->isFinished()) {
            co_await ReplyChange(reply.get(), token);
            token.checkCancelled(); // dropping the reply aborts it
            if (!reply)
                throw URLError(URLError::cancelled);
            take();
        }
        if (!reply)
            throw URLError(URLError::cancelled);
        take();
        if (const auto failure = transportFailure(reply.get(), false))
            throw URLError(URLError::Code(*failure));
        if (followRedirect(reply.get(), first, hop, request, method, body))
            continue;
        HttpReply answer = head(reply.get());
        answer.body = std::move(received);
        co_return answer;
    }
}

QCoro::Task<NetworkSession::Opened> NetworkSession::open(QNetworkRequest request, QByteArray method, QByteArray body,
                                                         CancellationToken token)
{
    token.checkCancelled();
    const QUrl first = request.url();
    for (int hop = 0;; ++hop) {
        ReplyPointer reply(start(request, method, body));
        while (reply && !reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            co_await ReplyChange(reply.get(), token);
            token.checkCancelled();
        }
        if (!reply)
            throw URLError(URLError::cancelled);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirectStatus = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        // A manual redirect ends its reply: wait for the end to see whether this session follows it.
        while (redirectStatus && reply && !reply->isFinished()) {
            co_await ReplyChange(reply.get(), token);
            token.checkCancelled();
            if (reply)
                reply->readAll();
        }
        if (!reply)
            throw URLError(URLError::cancelled);
        if (reply->isFinished()) {
            if (const auto failure = transportFailure(reply.get(), false))
                throw URLError(URLError::Code(*failure));
            if (followRedirect(reply.get(), first, hop, request, method, body))
                continue;
        }
        HttpReply answer = head(reply.get());
        co_return Opened{std::move(reply), std::move(answer)};
    }
}

} // namespace palvine
