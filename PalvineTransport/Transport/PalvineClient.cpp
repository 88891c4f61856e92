#include "PalvineTransport/Transport/PalvineClient.h"

#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/ChatSend/NativeChatDeadline.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Stores/VoiceWireTrace.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/NDJSONParser.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/Log.h"

#include <QFile>
#include <QStringDecoder>

#include <chrono>
#include <cmath>
#include <limits>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logChatWire, "com.palvine.app", "ChatSend")

constexpr int defaultTimeoutMs = 60'000;
constexpr int chatTimeoutMs = 25'000;
constexpr qsizetype singleDocumentLimit = 1'000'000;
constexpr qsizetype errorBodyLimit = 4'096;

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

QString utf8Lenient(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes); // invalid sequences become replacement characters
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

// Building a chat turn's request reads the keychain, which can hang; it runs under this deadline.
constexpr std::chrono::seconds requestBuildDeadline{10};

QCoro::Task<ServiceRequest> buildChatRequest(QPointer<PalvineClient> self, QString petID, QString path, QByteArray body)
{
    PalvineClient::pathSegment(petID);
    ensureAlive(self);
    co_return co_await self->authorizedRequest(path, QStringLiteral("POST"), body, {});
}

QCoro::Task<ServiceRequest> buildChatRequestInTime(QPointer<PalvineClient> self, QString petID, QString path,
                                                   QByteArray body, CancellationToken token)
{
    std::function<QCoro::Task<ServiceRequest>(CancellationToken)> build = [self, petID, path, body](CancellationToken) {
        return buildChatRequest(self, petID, path, body);
    };
    QCoro::Task<ServiceRequest> building = NativeChatDeadline::run<ServiceRequest>(
        QStringLiteral("request_auth"), requestBuildDeadline, std::move(build), token);
    try {
        co_return co_await std::move(building);
    } catch (const NativeChatDeadline::TimeoutError&) {
        throw URLError(URLError::timedOut); // callers see one kind of time-out
    }
}

bool isRetriedTransportFailure(URLError::Code code)
{
    return code == URLError::timedOut || code == URLError::networkConnectionLost ||
           code == URLError::cannotConnectToHost;
}

// An agent turn's single-document answer may wrap the reply.
struct Replay {
    ChatReply reply;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("reply", &Replay::reply));
        return fields;
    }
};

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
      m_session(new NetworkSession(options.trustedCertificates, this))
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
    const JSONValue reply = co_await send<JSONValue>(path, method, std::move(encoded), std::move(query), {}, token);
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

// Streamed chat send.

ChatEventStream PalvineClient::streamChat(QString petID, QString text, bool speak, JSONValue snapshot,
                                          std::optional<NativeChatPhoto> photo, bool spoken,
                                          std::optional<NativeAgentTurnRequest> turn)
{
    ChatEventStream stream;
    const double started = VoiceWireTrace::systemUptime();
    QByteArray body;
    QString path;
    try {
        if (turn) {
            body = turn->body().data();
            path = turn->path(petID);
        } else {
            JSONValue::Object object{{QStringLiteral("text"), JSONValue(text)},
                                     {QStringLiteral("speak"), JSONValue(speak)},
                                     {QStringLiteral("snapshot"), snapshot}};
            if (spoken && !photo)
                object.insert(QStringLiteral("input_mode"), JSONValue(QStringLiteral("voice")));
            if (photo) {
                object.insert(QStringLiteral("key"), JSONValue(photo->key));
                object.insert(QStringLiteral("client_request_id"), JSONValue(photo->requestID));
            }
            body = JSONValue(object).data();
            path = photo ? QStringLiteral("api/native/v1/companions/") + petID + QStringLiteral("/life/chat")
                         : QStringLiteral("api/companions/") + petID + QStringLiteral("/chat");
        }
    } catch (...) {
        qCWarning(logChatWire) << "wire_failed stage=encode";
        stream.feed().fail(std::current_exception());
        return stream;
    }
    runChatStream(QPointer<PalvineClient>(this), stream.feed(), std::move(petID), std::move(body), turn.has_value(),
                  turn && turn->supportsNotes(), std::move(path), started);
    return stream;
}

QCoro::Task<void> PalvineClient::runChatStream(QPointer<PalvineClient> self, ChatEventStream::Feed feed, QString petID,
                                               QByteArray body, bool agentTurn, bool supportsNotes, QString path,
                                               double started)
{
    const CancellationToken token = feed.token();
    try {
        ensureAlive(self);
        ServiceRequest built = co_await buildChatRequestInTime(self, petID, path, body, token);
        ensureAlive(self);
        if (supportsNotes)
            built.request.setRawHeader("X-Palvine-Agent-Features", "note");
        else
            built.request.setRawHeader("X-Palvine-Agent-Features", QByteArray()); // removes it
        built.request.setRawHeader("Accept", "application/x-ndjson");
        built.request.setTransferTimeout(chatTimeoutMs);
        token.checkCancelled();

        qCInfo(logChatWire) << "stage=http_request";
        NetworkSession::Opened opened = co_await self->m_session->open(built.request, built.method, body, token);
        qCInfo(logChatWire) << "stage=http_response";
        const HttpReply& head = opened.head;
        QNetworkReply* reply = opened.reply.get();
        if (head.status == 0)
            throw PalvineError::invalidResponse();

        if (head.status != 200) {
            QByteArray received;
            while (received.size() < errorBodyLimit) {
                if (reply->bytesAvailable() > 0) {
                    received += reply->read(errorBodyLimit - received.size());
                    continue;
                }
                if (reply->isFinished())
                    break;
                co_await ReplyChange(reply, token);
                token.checkCancelled();
                if (!opened.reply)
                    throw URLError(URLError::cancelled);
            }
            if (received.size() < errorBodyLimit) {
                if (const auto failure = NetworkSession::transportFailure(reply, false))
                    throw URLError(URLError::Code(*failure));
            }
            throw PalvineError::server(head.status, utf8Lenient(received));
        }

        const std::optional<QByteArray> contentType = head.header("Content-Type");
        const bool progressive = contentType && contentType->contains("ndjson");
        logVoiceWireHeaders(progressive, started);
        if (progressive) {
            NDJSONParser parser;
            VoiceWireTrace trace{started};
            // The parser's own limits bound each line; the stream as a whole has none.
            MediaDownload::Sink parse = [&](const QByteArray& chunk) {
                parser.push(chunk, [&](ChatEvent&& event) {
                    token.checkCancelled();
                    trace.record(event);
                    feed.yield(std::move(event));
                });
            };
            QCoro::Task<bool> reading = MediaDownload::readWithin(std::move(opened), std::numeric_limits<qint64>::max(),
                                                                  std::move(parse), token);
            co_await std::move(reading);
            for (ChatEvent& event : parser.finish()) {
                trace.record(event);
                feed.yield(std::move(event));
            }
            feed.finish();
            co_return;
        }

        QCoro::Task<QByteArray> reading = MediaDownload::readBody(std::move(opened), singleDocumentLimit, token);
        const QByteArray document = co_await std::move(reading);
        std::optional<ChatReply> replayed;
        if (agentTurn) {
            try {
                replayed = coding::decode<Replay>(document, coding::wire).reply;
            } catch (const DecodingError&) {
            }
        }
        const ChatReply chatReply = replayed ? *replayed : coding::decode<ChatReply>(document, coding::wire);
        feed.yield(ChatEvent::opened());
        feed.yield(ChatEvent::reply(chatReply));
        feed.yield(ChatEvent::complete(chatReply));
        feed.finish();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!isCancellation(error))
            qCWarning(logChatWire) << "wire_failed";
        feed.fail(error);
    }
}

} // namespace palvine
