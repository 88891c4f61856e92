#pragma once

#include "PalvineModels/Account/AuthUser.h"
#include "PalvineModels/Core/APIConfiguration.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/NetworkSession.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QUuid>

#include <memory>
#include <optional>

namespace palvine {

// The application's one signed-in session: the signed-in user, the session token in the keychain (never
// held here: every use reads the store), the start-up session check, sign-in and sign-out. It talks to
// the service's "api/auth/" endpoints on a network session of its own.
//
// Every sign-in, session check and sign-out raises a generation; one that finds the generation moved on
// (or its token cancelled) after a wait ends with CancellationError and changes nothing, so the newest
// of them decides the session.
class AuthSession : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Certificates to trust beside the system's (the run's own certificate in tests and scripts/run).
        QList<QSslCertificate> trustedCertificates;
        // The retry pause of the session check; Clock::shared() when absent.
        std::shared_ptr<Clock> clock;
    };

    AuthSession(APIConfiguration configuration, std::shared_ptr<CredentialStore> store, Options options = {},
                QObject* parent = nullptr);
    // A session that keeps the user and the token but knows no service: its requests fail with
    // PalvineError::invalidResponse before anything is sent.
    explicit AuthSession(std::shared_ptr<CredentialStore> store, QObject* parent = nullptr);
    ~AuthSession() override;

    CredentialStore& store() const { return *m_store; }
    const APIConfiguration& configuration() const { return m_configuration; }
    NetworkSession& session() const { return *m_session; }

    // The signed-in user; absent when signed out and until a check or a sign-in succeeds.
    const std::optional<AuthUser>& user() const { return m_user; }
    // Sets the user directly, as tests of the code that reads it do; the operations below set it otherwise.
    void setUser(std::optional<AuthUser> user);
    // Replaced at every successful sign-in and at every sign-out; safe to read from any thread.
    QUuid telemetryID() const;
    // "scheme://host[:port]" of the base address; absent when it has none.
    std::optional<QString> origin() const;

    QCoro::Task<std::optional<QString>> currentToken();

    // Requests before a session exists. The two form requests carry the bot-challenge result in
    // "x-turnstile-token" when one is given, and fail with PalvineError::challengeRequired when the
    // service asks for the challenge.
    QCoro::Task<void> sendSignInCode(QString email, std::optional<QString> challengeToken = {});
    QCoro::Task<void> requestPasswordReset(QString email, std::optional<QString> challengeToken = {});
    QCoro::Task<void> postForm(QString path, QMap<QString, QString> body, std::optional<QString> challengeToken);
    QCoro::Task<void> resetPassword(QString email, QString otp, QString password);

    // Sign-ins: the token of the answer's "set-auth-token" header goes to the store, the answer's user
    // becomes the session's.
    QCoro::Task<AuthUser> signInWithCode(QString email, QString otp, CancellationToken token = {});
    QCoro::Task<AuthUser> signInWithPassword(QString email, QString password, CancellationToken token = {});
    QCoro::Task<AuthUser> signInWithApple(QString identityToken, QString nonce, std::optional<QString> firstName,
                                          std::optional<QString> lastName, CancellationToken token = {});
    QCoro::Task<AuthUser> signInWithGoogle(QString identityToken, QString nonce, CancellationToken token = {});
    QCoro::Task<AuthUser> completeSignIn(QString path, JSONValue::Object body, CancellationToken token = {});

    // The session check: whether the stored token still opens a session. Signs out locally when the
    // service says no (401 or null); keeps everything as it was on any failure.
    QCoro::Task<std::optional<AuthUser>> restore(CancellationToken token = {});
    // Sends the check, once more after a lost or refused connection or a gateway status.
    QCoro::Task<HttpReply> checkSession(QNetworkRequest request, qint64 generation, CancellationToken token = {});

    // Signs out here first (user and stored token), then tells the service; a failure of that request
    // leaves the session signed out.
    QCoro::Task<void> signOut(CancellationToken token = {});

signals:
    void userChanged();

private:
    QUrl address(const QString& path) const;
    QNetworkRequest jsonRequest(const QString& path) const;
    void renewTelemetryID();
    // Throws CancellationError when `generation` is no longer the newest or `token` is cancelled.
    void checkGeneration(qint64 generation, const CancellationToken& token) const;

    APIConfiguration m_configuration;
    std::shared_ptr<CredentialStore> m_store;
    std::shared_ptr<Clock> m_clock;
    NetworkSession* m_session;
    std::optional<AuthUser> m_user;
    qint64 m_generation = 0;
    mutable QMutex m_telemetryLock;
    QUuid m_telemetryGeneration = QUuid::createUuid();
};

} // namespace palvine
