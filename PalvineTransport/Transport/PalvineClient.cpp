#include "PalvineTransport/Transport/PalvineClient.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/URLError.h"
#include "PalvineTransport/Transport/WishMemory.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QFile>
#include <QStringDecoder>

#include <chrono>
#include <cmath>
#include <limits>

namespace palvine {

namespace {

constexpr int defaultTimeoutMs = 60'000;

// Query names and values travel percent-encoded; "+" is encoded too, so that no server reads it as a space.
QByteArray encodeQueryPart(const QString& text)
{
    return QUrl::toPercentEncoding(text, "!$'()*,;:@/?");
}

QString utf8OrEmpty(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

int timeoutMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return defaultTimeoutMs;
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

bool isAgentPath(const QString& path)
{
    return path.startsWith(QLatin1String("api/native/v1/agent/")) ||
           path == QLatin1String("api/native/v1/desktop/events") ||
           (path.startsWith(QLatin1String("api/native/v1/companions/")) && path.contains(QLatin1String("/turns")));
}

bool isRetriedTransportFailure(URLError::Code code)
{
    return code == URLError::timedOut || code == URLError::networkConnectionLost ||
           code == URLError::cannotConnectToHost;
}

// Built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall jsonCall(QString path, QString method, std::optional<QByteArray> body, QMap<QString, QString> query)
{
    return ServiceCall{std::move(path), std::move(method), std::move(body), std::move(query)};
}

// The memo's fetch: the client may be gone by the time the memo starts it.
QCoro::Task<NativeCapabilities> fetchCapabilitiesOf(QPointer<PalvineClient> self, CancellationToken token)
{
    ensureAlive(self);
    co_return co_await self->fetchCapabilities(token);
}

} // namespace

PalvineClient::PalvineClient(APIConfiguration configuration, std::shared_ptr<AuthSession> auth, Options options,
                             QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_auth(std::move(auth)),
      m_clock(options.clock ? std::move(options.clock) : Clock::shared()), m_snapshots(std::move(options.snapshots)),
      m_session(new NetworkSession(options.trustedCertificates, this)), m_wishes(std::make_shared<WishMemory>())
{
    setUpLocalStores(options);
}

PalvineClient::~PalvineClient() = default;

QString PalvineClient::pathSegment(const QString& identifier)
{
    if (identifier.isEmpty() || identifier.contains(u'/'))
        throw PalvineError::invalidResponse();
    return identifier;
}

QUrl PalvineClient::endpointURL(const QString& path) const
{
    if (path.contains(QLatin1String("..")) || path.contains(QLatin1String("://")))
        throw PalvineError::invalidResponse();
    QUrl url = m_configuration.baseURL();
    QString basePath = url.path(QUrl::FullyEncoded);
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    // Slashes stay separators; "?", "#", "%" and the like are encoded, so the path never carries a query.
    const QByteArray encoded = QUrl::toPercentEncoding(path, "/!$&'()*+,;=:@");
    url.setPath(basePath + QString::fromLatin1(encoded), QUrl::StrictMode);
    if (!url.isValid())
        throw PalvineError::invalidResponse();
    return url;
}

QCoro::Task<ServiceRequest> PalvineClient::authorizedRequest(QString path, QString method,
                                                             std::optional<QByteArray> body,
                                                             QMap<QString, QString> query)
{
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> token = co_await auth->store().load();
    ensureAlive(self);
    if (!token)
        throw PalvineError::unauthenticated();

    QUrl url = endpointURL(path);
    if (!query.isEmpty()) {
        QByteArrayList items; // QMap iterates its names in ascending order
        for (auto it = query.cbegin(); it != query.cend(); ++it)
            items.append(encodeQueryPart(it.key()) + '=' + encodeQueryPart(it.value()));
        url.setQuery(QString::fromLatin1(items.join('&')), QUrl::StrictMode);
    }
    if (!url.isValid())
        throw PalvineError::invalidResponse();

    QNetworkRequest request(url);
    request.setTransferTimeout(defaultTimeoutMs);
    request.setRawHeader("Authorization", BearerCredential::header(*token));
    QUrl origin = m_configuration.baseURL();
    origin.setPath(QString());
    origin.setQuery(QString());
    origin.setFragment(QString());
    if (origin.isValid() && !origin.host().isEmpty())
        request.setRawHeader("Origin", origin.toString(QUrl::FullyEncoded).toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Palvine-Platform", "macos");
    request.setRawHeader("X-Palvine-Media-Version", "1");
    request.setRawHeader("Accept-Language", NativeCopy::locale().toUtf8());
    if (path == QLatin1String("api/companions") && method == QLatin1String("GET"))
        request.setRawHeader("X-Palvine-Collection-Version", "2");
    if (m_agentFeaturesEnabled && isAgentPath(path))
        request.setRawHeader("X-Palvine-Agent-Features", "note");
    co_return ServiceRequest{request, method.toUtf8(), std::move(body)};
}

QCoro::Task<PalvineClient::Transferred> PalvineClient::transfer(QString path, QString method,
                                                                std::optional<QByteArray> body,
                                                                QMap<QString, QString> query,
                                                                std::optional<double> timeout, CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    const QUuid epoch = m_localEpoch;
    const auto auth = m_auth;
    const auto clock = m_clock;
    ServiceRequest built = co_await authorizedRequest(path, method, std::move(body), std::move(query));
    ensureAlive(self);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (timeout)
        built.request.setTransferTimeout(timeoutMilliseconds(*timeout));

    bool retryAllowed = method == QLatin1String("GET");
    for (;;) {
        std::optional<HttpReply> reply;
        try {
            reply = co_await m_session->data(built.request, built.method, built.body.value_or(QByteArray()),
                                             maximumAnswerBytes, token);
        } catch (const URLError& error) {
            if (!retryAllowed || !isRetriedTransportFailure(error.code()))
                throw;
        }
        ensureAlive(self);
        if (reply) {
            const int status = reply->status;
            if (status == 0)
                throw PalvineError::invalidResponse();
            const bool gateway = status == 502 || status == 503 || status == 504;
            if (!(retryAllowed && gateway)) {
                if (status < 200 || status > 299)
                    throw PalvineError::server(status, utf8OrEmpty(reply->body));
                co_return Transferred{std::move(reply->body), built.authorization(), epoch};
            }
        }

        retryAllowed = false;
        co_await clock->sleep(std::chrono::duration_cast<Clock::Duration>(std::chrono::seconds(1)), token);
        // The second attempt carries the first one's token: never when that token was signed out or
        // replaced during the wait.
        const std::optional<QString> stored = co_await auth->store().load();
        if (!self || !BearerCredential::isHeaderOf(stored, built.authorization()))
            throw CancellationError();
    }
}

bool PalvineClient::isCompanionSnapshotPath(const QString& path)
{
    if (path == QLatin1String("api/companions"))
        return true;
    if (!path.startsWith(QLatin1String("api/native/v1/companions/")))
        return false;
    return path.split(u'/', Qt::SkipEmptyParts).size() == 5;
}

QCoro::Task<void> PalvineClient::keepSnapshot(QUuid epoch, QString method, QString path, QByteArray authorization,
                                              QByteArray body)
{
    if (epoch != m_localEpoch || method != QLatin1String("GET") || !isCompanionSnapshotPath(path) || !m_localAccount ||
        !m_snapshots)
        co_return;
    const QString account = *m_localAccount;
    const auto auth = m_auth;
    const auto snapshots = m_snapshots;
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != account)
        co_return;
    const std::optional<QString> token = co_await auth->store().load();
    if (!BearerCredential::isHeaderOf(token, authorization))
        co_return;
    co_await snapshots->save(std::move(body), std::move(path), account);
}

QCoro::Task<JSONValue> PalvineClient::requestJSON(QString path, QString method, std::optional<JSONValue> body,
                                                  QMap<QString, QString> query, CancellationToken token)
{
    const auto auth = m_auth;
    const std::optional<QString> before = co_await auth->store().load();
    std::optional<QByteArray> encoded;
    if (body)
        encoded = body->data();
    ServiceCall call = jsonCall(std::move(path), std::move(method), std::move(encoded), std::move(query));
    const JSONValue reply = co_await send<JSONValue>(std::move(call), token);
    token.checkCancelled();
    if (!before)
        throw CancellationError();
    const std::optional<QString> after = co_await auth->store().load();
    if (!after || *after != *before)
        throw CancellationError();
    co_return reply;
}

// Capabilities.

QCoro::Task<NativeCapabilities> PalvineClient::fetchCapabilities(CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    const QUuid epoch = m_localEpoch;
    const std::optional<QString> account = m_localAccount;
    const qint64 clientBuild = m_configuration.clientBuild();
    const auto snapshots = m_snapshots;
    // No credentials and none of the client's headers: it is read before anyone signs in.
    QNetworkRequest request(endpointURL(QStringLiteral("api/native/v1/capabilities")));
    request.setTransferTimeout(defaultTimeoutMs);
    const HttpReply reply = co_await m_session->data(request, "GET", {}, maximumAnswerBytes, token);
    ensureAlive(self);
    if (reply.status != 200)
        throw PalvineError::invalidResponse();
    NativeCapabilities capabilities = coding::decode<NativeCapabilities>(reply.body, coding::wire);
    if (clientBuild < capabilities.minClientBuild.value_or(1))
        throw PalvineError::updateRequired();
    if (capabilities.contractVersion != supportedContract || capabilities.minSupportedContract > supportedContract)
        throw PalvineError::invalidResponse();
    if (epoch != m_localEpoch)
        throw CancellationError();
    if (account && snapshots)
        co_await snapshots->save(reply.body, QStringLiteral("capabilities"), *account);
    co_return capabilities;
}

QCoro::Task<NativeCapabilities> PalvineClient::loadCapabilities(CancellationToken token)
{
    co_return co_await fetchCapabilities(token);
}

QCoro::Task<NativeCapabilities> PalvineClient::capabilities(CancellationToken token)
{
    NativeSessionMemo<NativeCapabilities>::Fetch fetch = [self =
                                                              QPointer<PalvineClient>(this)](CancellationToken work) {
        return fetchCapabilitiesOf(self, std::move(work));
    };
    QCoro::Task<NativeCapabilities> reading = m_capabilityMemo.value(m_clock->wallNow(), std::move(fetch), token);
    co_return co_await std::move(reading);
}

QCoro::Task<NativeCapabilities> PalvineClient::refreshCapabilities(CancellationToken token)
{
    m_capabilityMemo.clear();
    co_return co_await capabilities(token);
}

} // namespace palvine
