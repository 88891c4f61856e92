#include "PalvineTransport/Media/MediaSession.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/StandardPaths.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTemporaryFile>

namespace palvine {

namespace {

class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

constexpr int maximumRedirects = 16;

// The certificates of the PEM file named by PALVINE_TRUSTED_CERTIFICATE (the run's own, in tests and
// scripts/run); none when unset or unreadable.
QList<QSslCertificate> certificatesFromEnvironment()
{
    const QString path = qEnvironmentVariable("PALVINE_TRUSTED_CERTIFICATE");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

bool SameOriginRedirectDelegate::follows(const std::optional<QUrl>& first, const std::optional<QUrl>& proposed)
{
    if (!first || !proposed || first->isEmpty() || proposed->isEmpty())
        return false;
    return first->scheme() == proposed->scheme() && first->host() == proposed->host()
        && first->port(-1) == proposed->port(-1);
}

MediaSession::MediaSession(Redirects redirects, QList<QSslCertificate> trustedCertificates, QObject* parent)
    : QObject(parent),
      m_manager(new QNetworkAccessManager(this)),
      m_ssl(QSslConfiguration::defaultConfiguration()),
      m_redirects(redirects)
{
    m_manager->setCookieJar(new NoCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QList<QSslCertificate> extra = trustedCertificates + certificatesFromEnvironment();
    if (!extra.isEmpty())
        m_ssl.setCaCertificates(m_ssl.caCertificates() + extra);
}

std::optional<QString> MediaSession::mimeType(const HttpReply& response)
{
    const std::optional<QByteArray> header = response.header("Content-Type");
    if (!header)
        return std::nullopt;
    const QString type = QString::fromLatin1(header->split(';').constFirst()).trimmed();
    if (type.isEmpty())
        return std::nullopt;
    return type;
}

QCoro::Task<MediaSession::Download> MediaSession::fetchBounded(QNetworkRequest request, qint64 maxBytes,
                                                               QList<int> statuses,
                                                               std::function<bool(const HttpReply&)> accept,
                                                               CancellationToken token)
{
    token.checkCancelled();
    const QPointer<MediaSession> self(this);
    const QUrl first = request.url();
    for (int hop = 0;; ++hop) {
        request.setSslConfiguration(m_ssl);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        ReplyPointer reply(m_manager->get(request));

        // The body goes to a private temporary file; it is removed when this scope ends, on every path.
        QTemporaryFile stored(StandardPaths::temporary() + QStringLiteral("/media-XXXXXX"));
        if (!stored.open())
            throw PalvineError::invalidResponse();
        bool headChecked = false;
        const auto take = [&] {
            if (!headChecked && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                headChecked = true;
                bool known = false;
                const qint64 announced = reply->rawHeader("Content-Length").toLongLong(&known);
                if (known && announced > maxBytes)
                    throw PalvineError::oversizedStream();
            }
            if (!reply->isOpen())
                return;
            const QByteArray chunk = reply->readAll();
            if (stored.size() + chunk.size() > maxBytes)
                throw PalvineError::oversizedStream();
            if (stored.write(chunk) != chunk.size())
                throw PalvineError::invalidResponse();
        };
        while (reply && !reply->isFinished()) {
            co_await ReplyChange(reply.get(), token);
            token.checkCancelled();
            if (!self || !reply)
                throw URLError(URLError::cancelled);
            take();
        }
        if (!reply)
            throw URLError(URLError::cancelled);
        take();
        if (const auto failure = NetworkSession::transportFailure(reply.get(), false))
            throw URLError(URLError::Code(*failure));

        HttpReply head = NetworkSession::head(reply.get());
        if (head.status == 0)
            throw PalvineError::invalidResponse();
        if (isRedirectStatus(head.status) && m_redirects == Redirects::sameOrigin) {
            const QByteArray location = reply->rawHeader("Location");
            const QUrl target = reply->url().resolved(QUrl::fromEncoded(location));
            if (!location.isEmpty() && target.isValid() && SameOriginRedirectDelegate::follows(first, target)) {
                if (hop + 1 >= maximumRedirects)
                    throw URLError(URLError::httpTooManyRedirects);
                request.setUrl(target);
                continue;
            }
        }
        if (!statuses.contains(head.status) || !accept(head))
            throw PalvineError::invalidResponse();
        token.checkCancelled();
        if (!stored.flush() || !stored.seek(0))
            throw PalvineError::invalidResponse();
        QByteArray body = stored.readAll();
        if (body.size() > maxBytes)
            throw PalvineError::oversizedStream();
        co_return Download{std::move(body), std::move(head)};
    }
}

} // namespace palvine
