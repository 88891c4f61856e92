#include "PalvineTransport/Transport/AuthSession.h"

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Wardrobe/NativeVoiceDiagnostics.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QMutexLocker>
#include <QPointer>

#include <chrono>

namespace palvine {

namespace {

constexpr int checkTimeoutMs = 12'000;
constexpr int requestTimeoutMs = 60'000;
constexpr qint64 maximumAnswerBytes = 4 * 1024 * 1024;
constexpr auto retryPause = std::chrono::milliseconds(250);

// The answers' one wanted key.
struct Envelope {
    AuthUser user;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("user", &Envelope::user));
        return fields;
    }
};
using Login = Envelope;

// The whole body as text: the sign-in flow reads the service's error code from it.
QString lenientText(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes); // invalid sequences become replacement characters
}

// An answer the sign-in flow can use: HTTP, with status 200; else the service's own words.
void requireSuccess(const HttpReply& reply)
{
    if (reply.status == 0)
        throw PalvineError::invalidResponse();
    if (reply.status != 200)
        throw PalvineError::server(reply.status, lenientText(reply.body));
}

bool isTurnstileFailure(const QByteArray& body)
{
    try {
        const JSONValue answer = JSONValue::decode(body);
        const JSONValue code = answer["code"];
        return answer.kind() == JSONValue::Kind::object && code.kind() == JSONValue::Kind::string &&
               code.string() == QLatin1String("TURNSTILE_FAILED");
    } catch (const DecodingError&) {
        return false;
    }
}

} // namespace

AuthSession::AuthSession(APIConfiguration configuration, std::shared_ptr<CredentialStore> store, Options options,
                         QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_store(std::move(store)),
      m_clock(options.clock ? std::move(options.clock) : Clock::shared()),
      m_session(new NetworkSession(options.trustedCertificates, this))
{
}

AuthSession::AuthSession(std::shared_ptr<CredentialStore> store, QObject* parent)
    : AuthSession(APIConfiguration(QUrl(), 0), std::move(store), {}, parent)
{
}

AuthSession::~AuthSession() = default;

QUuid AuthSession::telemetryID() const
{
    const QMutexLocker locker(&m_telemetryLock);
    return m_telemetryGeneration;
}

void AuthSession::renewTelemetryID()
{
    const QMutexLocker locker(&m_telemetryLock);
    m_telemetryGeneration = QUuid::createUuid();
}

void AuthSession::setUser(std::optional<AuthUser> user)
{
    m_user = std::move(user);
    emit userChanged();
}

std::optional<QString> AuthSession::origin() const
{
    QUrl url = m_configuration.baseURL();
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    url.setPath(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    url.setUserInfo(QString());
    if (!url.isValid())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

QUrl AuthSession::address(const QString& path) const
{
    QUrl url = m_configuration.baseURL();
    if (!url.isValid() || url.scheme().isEmpty())
        throw PalvineError::invalidResponse();
    QString basePath = url.path(QUrl::FullyEncoded);
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path, QUrl::StrictMode);
    if (!url.isValid())
        throw PalvineError::invalidResponse();
    return url;
}

QNetworkRequest AuthSession::jsonRequest(const QString& path) const
{
    QNetworkRequest request(address(path));
    request.setTransferTimeout(requestTimeoutMs);
    if (const std::optional<QString> value = origin())
        request.setRawHeader("Origin", value->toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    return request;
}

void AuthSession::checkGeneration(qint64 generation, const CancellationToken& token) const
{
    if (generation != m_generation || token.isCancelled())
        throw CancellationError();
}

QCoro::Task<std::optional<QString>> AuthSession::currentToken()
{
    const auto store = m_store;
    co_return co_await store->load();
}

// Forms.

// The operations that only shape a body are plain functions: g++ 12 miscompiles braced lists in coroutines.

QCoro::Task<void> AuthSession::sendSignInCode(QString email, std::optional<QString> challengeToken)
{
    return postForm(QStringLiteral("api/auth/email-otp/send-verification-otp"),
                    {{QStringLiteral("email"), email}, {QStringLiteral("type"), QStringLiteral("sign-in")}},
                    std::move(challengeToken));
}

QCoro::Task<void> AuthSession::requestPasswordReset(QString email, std::optional<QString> challengeToken)
{
    return postForm(QStringLiteral("api/auth/email-otp/request-password-reset"), {{QStringLiteral("email"), email}},
                    std::move(challengeToken));
}

QCoro::Task<void> AuthSession::postForm(QString path, QMap<QString, QString> body,
                                        std::optional<QString> challengeToken)
{
    QNetworkRequest request = jsonRequest(path);
    if (challengeToken)
        request.setRawHeader("x-turnstile-token", challengeToken->toUtf8());
    JSONValue::Object object;
    for (auto it = body.cbegin(); it != body.cend(); ++it)
        object.insert(it.key(), JSONValue(it.value()));
    const QByteArray data = JSONValue(object).data();

    const QPointer<AuthSession> self(this);
    const HttpReply reply = co_await m_session->data(request, "POST", data, maximumAnswerBytes);
    ensureAlive(self);
    if (reply.status == 403 && isTurnstileFailure(reply.body))
        throw PalvineError::challengeRequired(address(QStringLiteral("api/native/v1/auth/challenge")));
    requireSuccess(reply);
}

QCoro::Task<void> AuthSession::resetPassword(QString email, QString otp, QString password)
{
    const QNetworkRequest request = jsonRequest(QStringLiteral("api/auth/email-otp/reset-password"));
    JSONValue::Object body;
    body.insert(QStringLiteral("email"), JSONValue(email));
    body.insert(QStringLiteral("otp"), JSONValue(otp));
    body.insert(QStringLiteral("password"), JSONValue(password));
    const QByteArray data = JSONValue(body).data();
    const QPointer<AuthSession> self(this);
    const HttpReply reply = co_await m_session->data(request, "POST", data, maximumAnswerBytes);
    ensureAlive(self);
    requireSuccess(reply);
}

// Sign-in.

QCoro::Task<AuthUser> AuthSession::signInWithCode(QString email, QString otp, CancellationToken token)
{
    return completeSignIn(QStringLiteral("api/auth/sign-in/email-otp"),
                          {{QStringLiteral("email"), JSONValue(email)}, {QStringLiteral("otp"), JSONValue(otp)}},
                          token);
}

QCoro::Task<AuthUser> AuthSession::signInWithPassword(QString email, QString password, CancellationToken token)
{
    return completeSignIn(
        QStringLiteral("api/auth/sign-in/email"),
        {{QStringLiteral("email"), JSONValue(email)}, {QStringLiteral("password"), JSONValue(password)}}, token);
}

QCoro::Task<AuthUser> AuthSession::signInWithApple(QString identityToken, QString nonce,
                                                   std::optional<QString> firstName, std::optional<QString> lastName,
                                                   CancellationToken token)
{
    JSONValue::Object inner{{QStringLiteral("token"), JSONValue(identityToken)},
                            {QStringLiteral("nonce"), JSONValue(nonce)}};
    JSONValue::Object name;
    if (firstName && !firstName->isEmpty())
        name.insert(QStringLiteral("firstName"), JSONValue(*firstName));
    if (lastName && !lastName->isEmpty())
        name.insert(QStringLiteral("lastName"), JSONValue(*lastName));
    if (!name.isEmpty())
        inner.insert(QStringLiteral("user"), JSONValue(JSONValue::Object{{QStringLiteral("name"), JSONValue(name)}}));
    return completeSignIn(QStringLiteral("api/auth/sign-in/social"),
                          {{QStringLiteral("provider"), JSONValue(QStringLiteral("apple"))},
                           {QStringLiteral("idToken"), JSONValue(inner)}},
                          token);
}

QCoro::Task<AuthUser> AuthSession::signInWithGoogle(QString identityToken, QString nonce, CancellationToken token)
{
    const JSONValue::Object inner{{QStringLiteral("token"), JSONValue(identityToken)},
                                  {QStringLiteral("nonce"), JSONValue(nonce)}};
    return completeSignIn(QStringLiteral("api/auth/sign-in/social"),
                          {{QStringLiteral("provider"), JSONValue(QStringLiteral("google"))},
                           {QStringLiteral("idToken"), JSONValue(inner)}},
                          token);
}

QCoro::Task<AuthUser> AuthSession::completeSignIn(QString path, JSONValue::Object body, CancellationToken token)
{
    const qint64 generation = ++m_generation;
    const QNetworkRequest request = jsonRequest(path);
    const QByteArray data = JSONValue(body).data();

    const QPointer<AuthSession> self(this);
    const auto store = m_store;
    const HttpReply reply = co_await m_session->data(request, "POST", data, maximumAnswerBytes, token);
    ensureAlive(self);
    checkGeneration(generation, token);
    requireSuccess(reply);
    const std::optional<QByteArray> sessionToken = reply.header("set-auth-token");
    if (!sessionToken || !sessionToken->contains('.'))
        throw PalvineError::unauthenticated();
    const Login login = coding::decode<Login>(reply.body, coding::wire);

    co_await store->save(QString::fromUtf8(*sessionToken));
    // The keychain write is this sign-in's only wait after the answer: a newer sign-in, check or
    // sign-out that started meanwhile owns the session now (and its own save comes after this one).
    ensureAlive(self);
    checkGeneration(generation, token);
    renewTelemetryID();
    setUser(login.user);
    co_return AuthUser(login.user);
}

// Session check.

QCoro::Task<std::optional<AuthUser>> AuthSession::restore(CancellationToken token)
{
    const qint64 generation = ++m_generation;
    const QPointer<AuthSession> self(this);
    const auto store = m_store;

    const std::optional<QString> stored = co_await store->load();
    ensureAlive(self);
    checkGeneration(generation, token);
    if (!stored) {
        setUser(std::nullopt);
        co_return std::nullopt;
    }

    QNetworkRequest request(address(QStringLiteral("api/auth/get-session")));
    request.setTransferTimeout(checkTimeoutMs);
    request.setRawHeader("Authorization", BearerCredential::header(*stored));
    const HttpReply reply = co_await checkSession(request, generation, token);
    ensureAlive(self);
    checkGeneration(generation, token);
    if (reply.status == 0)
        throw PalvineError::invalidResponse();

    bool signedOut = reply.status == 401;
    if (reply.status == 200) {
        try {
            signedOut = JSONValue::decode(reply.body).isNull();
        } catch (const DecodingError&) {
        }
    } else if (!signedOut) {
        throw PalvineError::server(reply.status, QString());
    }

    if (signedOut) {
        co_await store->save(std::nullopt);
        ensureAlive(self);
        checkGeneration(generation, token);
        setUser(std::nullopt);
        co_return std::nullopt;
    }

    std::optional<Envelope> envelope;
    try {
        envelope = coding::decode<Envelope>(reply.body, coding::wire);
    } catch (const DecodingError&) {
        throw PalvineError::invalidResponse();
    }
    setUser(envelope->user);
    co_return std::optional<AuthUser>(envelope->user);
}

QCoro::Task<HttpReply> AuthSession::checkSession(QNetworkRequest request, qint64 generation, CancellationToken token)
{
    const QPointer<AuthSession> self(this);
    const auto clock = m_clock;
    NetworkSession* const session = m_session;
    for (bool first = true;; first = false) {
        ensureAlive(self);
        checkGeneration(generation, token);
        std::optional<HttpReply> reply;
        try {
            reply = co_await session->data(request, "GET", QByteArray(), maximumAnswerBytes, token);
        } catch (const URLError& error) {
            const bool retried =
                error.code() == URLError::networkConnectionLost || error.code() == URLError::cannotConnectToHost;
            if (!first || !retried)
                throw;
            NativeVoiceDiagnostics::failure(QStringLiteral("startup_auth_retry"), std::current_exception());
        }
        if (reply) {
            ensureAlive(self);
            checkGeneration(generation, token);
            const bool gateway = reply->status == 502 || reply->status == 503 || reply->status == 504;
            if (!first || !gateway)
                co_return std::move(*reply);
        }
        co_await clock->sleep(std::chrono::duration_cast<Clock::Duration>(retryPause), token);
    }
}

// Sign-out.

QCoro::Task<void> AuthSession::signOut(CancellationToken token)
{
    ++m_generation;
    renewTelemetryID();
    setUser(std::nullopt);

    const QPointer<AuthSession> self(this);
    const auto store = m_store;
    const std::optional<QString> stored = co_await store->load();
    // Cleared here before the service hears of it. When the keychain refuses, the service is still
    // told, so the token left behind no longer opens a session; the keychain's error is the answer.
    std::exception_ptr storeFailure;
    try {
        co_await store->save(std::nullopt);
    } catch (const PalvineError&) {
        storeFailure = std::current_exception();
    }
    if (!stored || !self) {
        if (storeFailure)
            std::rethrow_exception(storeFailure);
        co_return;
    }

    QNetworkRequest request = jsonRequest(QStringLiteral("api/auth/sign-out"));
    request.setRawHeader("Authorization", BearerCredential::header(*stored));
    std::optional<HttpReply> reply;
    try {
        reply = co_await m_session->data(request, "POST", QByteArrayLiteral("{}"), maximumAnswerBytes, token);
    } catch (...) {
        if (storeFailure)
            std::rethrow_exception(storeFailure);
        throw;
    }
    if (storeFailure)
        std::rethrow_exception(storeFailure);
    if (reply->status == 0)
        throw PalvineError::invalidResponse();
    if (reply->status < 200 || reply->status > 299)
        throw PalvineError::server(reply->status, QString());
}

} // namespace palvine
