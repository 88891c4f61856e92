#pragma once

#include "PalvineModels/Account/AuthUser.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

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
};

class PalvineClient;

// The live service over the application's client and its session.
class LiveNativeSignInService final : public NativeSignInService {
public:
    explicit LiveNativeSignInService(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<void> sendCode(QString email, std::optional<QString> challengeToken) override;
    QCoro::Task<void> requestPasswordReset(QString email, std::optional<QString> challengeToken) override;
    QCoro::Task<AuthUser> signInWithCode(QString email, QString code) override;
    QCoro::Task<AuthUser> signInWithPassword(QString email, QString password) override;
    QCoro::Task<AuthUser> confirmAge() override;
    QCoro::Task<AuthUser> recordAIDataConsent() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> setPassword(QString password) override;
    QCoro::Task<void> resetPassword(QString email, QString code, QString password) override;

private:
    PalvineClient* m_client;
};

} // namespace palvine
