#include "tools/localservice/core/SessionAccounts.h"

#include "tools/localservice/core/LocalService.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace palvine::localservice {

namespace {

constexpr int maximumCodeAttempts = 5;

QJsonObject bodyOf(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

Answer failure(int status, const char* code, const char* message)
{
    return Answer::json(status, QJsonValue(QJsonObject{{"code", QString::fromLatin1(code)},
                                                       {"message", QString::fromLatin1(message)}}));
}

std::optional<QString> bearerToken(const RecordedRequest& request)
{
    const std::optional<QByteArray> header = request.header("Authorization");
    if (!header || !header->startsWith("Bearer "))
        return std::nullopt;
    return QString::fromUtf8(header->mid(7));
}

QByteArray passwordDigest(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

QString randomText(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(data.begin(), data.end());
    return QString::fromLatin1(data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The service's rule for a new password: at least eight characters.
std::optional<Answer> weakPassword(const QString& password)
{
    if (password.size() >= 8)
        return std::nullopt;
    return Answer::json(400, R"({"code":"PASSWORD_TOO_SHORT","message":"The password is too short (too_short).",)"
                             R"("reasons":["too_short"]})");
}

} // namespace

SessionAccounts::SessionAccounts(QJsonObject fixtureAccount, LocalService& service)
    : QObject(&service), m_fixtureAccount(std::move(fixtureAccount))
{
    setObjectName(QStringLiteral("sessionAccounts"));
    const QString email = m_fixtureAccount.value("email").toString();
    if (!email.isEmpty())
        m_accounts.insert(email, m_fixtureAccount);
}

std::optional<QString> SessionAccounts::pendingCode(const QString& email) const
{
    const auto found = m_codes.constFind(email);
    return found == m_codes.cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> SessionAccounts::pendingResetCode(const QString& email) const
{
    const auto found = m_resetCodes.constFind(email);
    if (found == m_resetCodes.cend())
        return std::nullopt;
    return *found;
}

void SessionAccounts::setPassword(const QString& email, const QString& password)
{
    m_passwords.insert(email, passwordDigest(password));
}

std::optional<QJsonObject> SessionAccounts::userForToken(const QString& token) const
{
    const auto session = m_sessions.constFind(token);
    if (session == m_sessions.cend())
        return std::nullopt;
    return m_accounts.value(*session);
}

QJsonObject SessionAccounts::accountFor(const QString& email)
{
    const auto found = m_accounts.constFind(email);
    if (found != m_accounts.cend())
        return *found;
    const QByteArray digest = QCryptographicHash::hash(email.toUtf8(), QCryptographicHash::Sha256).toHex();
    QJsonObject account{{"id", QStringLiteral("user_") + QString::fromLatin1(digest.left(12))},
                        {"email", email},
                        {"name", email.section(u'@', 0, 0)},
                        {"image", QJsonValue::Null},
                        {"email_verified", true},
                        {"created_at", "2026-11-02T10:00:00Z"},
                        {"updated_at", "2026-11-02T10:00:00Z"}};
    m_accounts.insert(email, account);
    return account;
}

void SessionAccounts::install(LocalService& service)
{
    const QPointer<SessionAccounts> self(this);

    service.route("POST", QStringLiteral("/api/auth/email-otp/send-verification-otp"),
                  [self](const RecordedRequest& request) {
                      const QJsonObject body = bodyOf(request);
                      const QString email = body.value("email").toString();
                      if (!self || !email.contains(u'@') || body.value("type").toString() != QLatin1String("sign-in"))
                          return failure(400, "INVALID_REQUEST", "An e-mail address and the type sign-in are needed.");
                      const QString code =
                          QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10, QChar(u'0'));
                      self->m_codes.insert(email, code);
                      self->m_failedAttempts.remove(email);
                      // The local stand-in of the e-mail: whoever runs the service reads the code here.
                      std::fprintf(stderr, "palvine-localservice: sign-in code for %s: %s\n", qPrintable(email),
                                   qPrintable(code));
                      std::fflush(stderr);
                      return Answer::json(200, R"({"success":true})");
                  });

    service.route("POST", QStringLiteral("/api/auth/sign-in/email-otp"), [self](const RecordedRequest& request) {
        const QJsonObject body = bodyOf(request);
        const QString email = body.value("email").toString();
        const QString otp = body.value("otp").toString();
        if (!self || !self->m_codes.contains(email))
            return failure(400, "OTP_EXPIRED", "The code has expired. Ask for a new one.");
        if (self->m_codes.value(email) != otp) {
            if (++self->m_failedAttempts[email] >= maximumCodeAttempts) {
                self->m_codes.remove(email);
                return failure(403, "TOO_MANY_ATTEMPTS", "Too many attempts. Ask for a new code.");
            }
            return failure(400, "INVALID_OTP", "The code is not right.");
        }
        self->m_codes.remove(email);
        self->m_failedAttempts.remove(email);
        const QJsonObject user = self->accountFor(email);
        const QString token = randomText(24) + u'.' + randomText(16);
        self->m_sessions.insert(token, email);
        return Answer::json(200, QJsonValue(QJsonObject{{"token", token}, {"user", user}}))
            .withHeader("set-auth-token", token.toUtf8());
    });

    service.route("GET", QStringLiteral("/api/auth/get-session"), [self](const RecordedRequest& request) {
        const std::optional<QString> token = bearerToken(request);
        if (!self || !token)
            return failure(401, "UNAUTHORIZED", "Sign in first.");
        const std::optional<QJsonObject> user = self->userForToken(*token);
        if (!user)
            return Answer::json(200, "null");
        const QJsonObject session{{"id", QStringLiteral("session_") + token->left(8)},
                                  {"user_id", user->value("id")},
                                  {"expires_at", "2099-01-01T00:00:00Z"}};
        return Answer::json(200, QJsonValue(QJsonObject{{"session", session}, {"user", *user}}));
    });

    // The age confirmation and the data-use consent are kept on the account of a session made here, so
    // the next session check shows them; other tokens (tests that route the session check themselves)
    // get the plain acknowledgement.
    const auto recordOnAccount = [self](const RecordedRequest& request, const QJsonObject& fields) {
        const std::optional<QString> token = bearerToken(request);
        if (!self || !token || !self->m_sessions.contains(*token))
            return Answer::json(200, R"({"ok":true})");
        QJsonObject& account = self->m_accounts[self->m_sessions.value(*token)];
        for (auto field = fields.begin(); field != fields.end(); ++field)
            account.insert(field.key(), field.value());
        return Answer::json(200, R"({"ok":true})");
    };
    service.route("POST", QStringLiteral("/api/user/age-confirm"), [recordOnAccount](const RecordedRequest& request) {
        return recordOnAccount(request, QJsonObject{{"age_confirmed_at", "2026-12-01T10:00:00Z"}});
    });
    service.route("POST", QStringLiteral("/api/me/ai-consent"), [recordOnAccount](const RecordedRequest& request) {
        const QString version = bodyOf(request).value("version").toString();
        if (version.isEmpty())
            return failure(400, "INVALID_REQUEST", "A consent version is needed.");
        return recordOnAccount(
            request, QJsonObject{{"ai_data_consent_at", "2026-12-01T10:00:00Z"}, {"ai_data_consent_version", version}});
    });

    service.route("POST", QStringLiteral("/api/auth/sign-in/email"), [self](const RecordedRequest& request) {
        const QJsonObject body = bodyOf(request);
        const QString email = body.value("email").toString();
        if (!self || !self->m_accounts.contains(email))
            return failure(401, "INVALID_EMAIL_OR_PASSWORD", "The e-mail or password is not right.");
        if (!self->m_passwords.contains(email))
            return failure(400, "CREDENTIAL_ACCOUNT_NOT_FOUND", "This account has no password.");
        if (self->m_passwords.value(email) != passwordDigest(body.value("password").toString()))
            return failure(401, "INVALID_PASSWORD", "The password is not right.");
        const QString token = randomText(24) + u'.' + randomText(16);
        self->m_sessions.insert(token, email);
        const QJsonObject user = self->m_accounts.value(email);
        return Answer::json(200, QJsonValue(QJsonObject{{"token", token}, {"user", user}}))
            .withHeader("set-auth-token", token.toUtf8());
    });

    // A reset code goes only to an address that has an account; the answer never tells which.
    service.route(
        "POST", QStringLiteral("/api/auth/email-otp/request-password-reset"), [self](const RecordedRequest& request) {
            const QString email = bodyOf(request).value("email").toString();
            if (!self || !email.contains(u'@'))
                return failure(400, "INVALID_REQUEST", "An e-mail address is needed.");
            if (self->m_accounts.contains(email)) {
                const QString code =
                    QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10, QChar(u'0'));
                self->m_resetCodes.insert(email, code);
                std::fprintf(stderr, "palvine-localservice: password reset code for %s: %s\n", qPrintable(email),
                             qPrintable(code));
                std::fflush(stderr);
            }
            return Answer::json(200, R"({"success":true})");
        });

    service.route("POST", QStringLiteral("/api/auth/email-otp/reset-password"), [self](const RecordedRequest& request) {
        const QJsonObject body = bodyOf(request);
        const QString email = body.value("email").toString();
        if (!self || !self->m_resetCodes.contains(email))
            return failure(400, "OTP_EXPIRED", "The code has expired. Ask for a new one.");
        if (self->m_resetCodes.value(email) != body.value("otp").toString())
            return failure(400, "INVALID_OTP", "The code is not right.");
        const QString password = body.value("password").toString();
        if (const std::optional<Answer> weak = weakPassword(password))
            return *weak;
        self->m_resetCodes.remove(email);
        self->m_passwords.insert(email, passwordDigest(password));
        return Answer::json(200, R"({"status":true})");
    });

    // A first password of a session made here; other tokens get the plain acknowledgement.
    service.route("POST", QStringLiteral("/api/native/v1/account/password"), [self](const RecordedRequest& request) {
        const std::optional<QString> token = bearerToken(request);
        if (!self || !token || !self->m_sessions.contains(*token))
            return Answer::json(200, R"({"ok":true})");
        const QString email = self->m_sessions.value(*token);
        if (self->m_passwords.contains(email))
            return failure(409, "PASSWORD_ALREADY_SET", "This account already has a password.");
        const QString password = bodyOf(request).value("password").toString();
        if (const std::optional<Answer> weak = weakPassword(password))
            return *weak;
        self->m_passwords.insert(email, passwordDigest(password));
        return Answer::json(200, R"({"ok":true})");
    });

    // A stand-in of the outside provider: the authorization page answers at once with a redirect that
    // carries a code; the token address checks the code, the PKCE verifier and the redirect address.
    service.route("GET", QStringLiteral("/oauth/authorize"), [self](const RecordedRequest& request) {
        const auto value = [&request](const char* name) {
            return request.queryValue(QString::fromLatin1(name)).value_or(QString());
        };
        const QUrl redirect(value("redirect_uri"));
        if (!self || value("response_type") != QLatin1String("code") ||
            value("code_challenge_method") != QLatin1String("S256") || value("code_challenge").isEmpty() ||
            value("state").isEmpty() || !redirect.isValid())
            return failure(400, "INVALID_REQUEST", "An authorization-code request with PKCE is needed.");
        const QString code = randomText(12) + QStringLiteral("+/");
        self->m_providerCodes.insert(
            code, {value("client_id"), value("redirect_uri"), value("code_challenge"), value("nonce")});
        QUrl target = redirect;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
        query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(value("state"))));
        target.setQuery(query);
        return Answer::json(302, R"({})").withHeader("Location", target.toEncoded());
    });

    service.route("POST", QStringLiteral("/oauth/token"), [self](const RecordedRequest& request) {
        const QUrlQuery form(QString::fromUtf8(request.body));
        const auto value = [&form](const char* name) {
            return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
        };
        if (!self || !self->m_providerCodes.contains(value("code")))
            return Answer::json(400, R"({"error":"invalid_grant"})");
        const ProviderCode grant = self->m_providerCodes.take(value("code"));
        const QString challenge =
            QString::fromLatin1(QCryptographicHash::hash(value("code_verifier").toUtf8(), QCryptographicHash::Sha256)
                                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        if (value("grant_type") != QLatin1String("authorization_code") || challenge != grant.challenge ||
            value("redirect_uri") != grant.redirect || value("client_id") != grant.clientID)
            return Answer::json(400, R"({"error":"invalid_grant"})");
        const QString token = randomText(24);
        self->m_idTokens.insert(token, grant.nonce);
        return Answer::json(200, QJsonValue(QJsonObject{{"id_token", token}, {"token_type", "Bearer"}}));
    });

    // The provider's ID token for its nonce opens a session for the provider's account.
    service.route("POST", QStringLiteral("/api/auth/sign-in/social"), [self](const RecordedRequest& request) {
        const QJsonObject body = bodyOf(request);
        const QJsonObject idToken = body.value("idToken").toObject();
        const QString token = idToken.value("token").toString();
        if (!self || body.value("provider").toString() != QLatin1String("google") ||
            !self->m_idTokens.contains(token) || self->m_idTokens.value(token) != idToken.value("nonce").toString())
            return failure(401, "INVALID_TOKEN", "The provider's token is not valid.");
        self->m_idTokens.remove(token);
        const QString email = QStringLiteral("google-user@example.com");
        const QJsonObject user = self->accountFor(email);
        const QString session = randomText(24) + u'.' + randomText(16);
        self->m_sessions.insert(session, email);
        return Answer::json(200, QJsonValue(QJsonObject{{"token", session}, {"user", user}}))
            .withHeader("set-auth-token", session.toUtf8());
    });

    service.route("POST", QStringLiteral("/api/auth/sign-out"), [self](const RecordedRequest& request) {
        const std::optional<QString> token = bearerToken(request);
        if (self && token)
            self->m_sessions.remove(*token);
        return Answer::json(200, R"({"success":true})");
    });
}

} // namespace palvine::localservice
