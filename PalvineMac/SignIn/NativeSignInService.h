#pragma once

#include "PalvineModels/Account/AuthUser.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace palvine {

// The flow's one way to the service; failures are thrown as the client and the session have them.
class NativeSignInService {
public:
    virtual ~NativeSignInService();

    virtual QCoro::Task<void> sendCode(QString email, std::optional<QString> challengeToken) = 0;
    virtual QCoro::Task<void> requestPasswordReset(QString email, std::optional<QString> challengeToken) = 0;
    virtual QCoro::Task<AuthUser> signInWithCode(QString email, QString code) = 0;
    virtual QCoro::Task<AuthUser> signInWithPassword(QString email, QString password) = 0;
    // The session's user after the confirmation; PalvineError::unauthenticated when there is none.
    virtual QCoro::Task<AuthUser> confirmAge() = 0;
    virtual QCoro::Task<AuthUser> recordAIDataConsent() = 0;
    virtual QCoro::Task<void> signOut() = 0;
    // A first password for the signed-in account.
    virtual QCoro::Task<void> setPassword(QString password) = 0;
    virtual QCoro::Task<void> resetPassword(QString email, QString code, QString password) = 0;
    // The outside provider's client identifier when this build and the service both offer it.
    virtual QCoro::Task<std::optional<QString>> googleClientID() = 0;
    // The provider's ID token and the nonce sent with it, from the person's browser.
    virtual QCoro::Task<std::pair<QString, QString>> googleIDToken(QString clientID) = 0;
    // Ends a running browser sign-in as cancelled.
    virtual void cancelGoogle() = 0;
    virtual QCoro::Task<AuthUser> signInWithGoogle(QString idToken, QString nonce) = 0;
};

class PalvineClient;
class NativeGoogleWebSignIn;

// The live service over the application's client and its session.
class LiveNativeSignInService final : public NativeSignInService {
public:
    // `openBrowser` and `trusted` reach the provider's browser sign-in (tests give their own).
    explicit LiveNativeSignInService(PalvineClient& client, std::function<bool(const QUrl&)> openBrowser = {},
                                     QList<QSslCertificate> trusted = {})
        : m_client(&client), m_openBrowser(std::move(openBrowser)), m_trusted(std::move(trusted))
    {
    }

    QCoro::Task<void> sendCode(QString email, std::optional<QString> challengeToken) override;
    QCoro::Task<void> requestPasswordReset(QString email, std::optional<QString> challengeToken) override;
    QCoro::Task<AuthUser> signInWithCode(QString email, QString code) override;
    QCoro::Task<AuthUser> signInWithPassword(QString email, QString password) override;
    QCoro::Task<AuthUser> confirmAge() override;
    QCoro::Task<AuthUser> recordAIDataConsent() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> setPassword(QString password) override;
    QCoro::Task<void> resetPassword(QString email, QString code, QString password) override;
    QCoro::Task<std::optional<QString>> googleClientID() override;
    QCoro::Task<std::pair<QString, QString>> googleIDToken(QString clientID) override;
    void cancelGoogle() override;
    QCoro::Task<AuthUser> signInWithGoogle(QString idToken, QString nonce) override;

private:
    PalvineClient* m_client;
    std::function<bool(const QUrl&)> m_openBrowser;
    QList<QSslCertificate> m_trusted;
    std::shared_ptr<NativeGoogleWebSignIn> m_web;
};

} // namespace palvine
