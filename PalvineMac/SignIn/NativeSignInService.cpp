#include "PalvineMac/SignIn/NativeSignInService.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

NativeSignInService::~NativeSignInService() = default;

QCoro::Task<void> LiveNativeSignInService::sendCode(QString email, std::optional<QString> challengeToken)
{
    co_await m_client->auth().sendSignInCode(std::move(email), std::move(challengeToken));
}

QCoro::Task<void> LiveNativeSignInService::requestPasswordReset(QString email, std::optional<QString> challengeToken)
{
    co_await m_client->auth().requestPasswordReset(std::move(email), std::move(challengeToken));
}

QCoro::Task<void> LiveNativeSignInService::setPassword(QString password)
{
    co_await m_client->changePassword(std::move(password));
}

QCoro::Task<void> LiveNativeSignInService::resetPassword(QString email, QString code, QString password)
{
    co_await m_client->auth().resetPassword(std::move(email), std::move(code), std::move(password));
}

QCoro::Task<AuthUser> LiveNativeSignInService::signInWithCode(QString email, QString code)
{
    co_return co_await m_client->auth().signInWithCode(std::move(email), std::move(code));
}

QCoro::Task<AuthUser> LiveNativeSignInService::signInWithPassword(QString email, QString password)
{
    co_return co_await m_client->auth().signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<AuthUser> LiveNativeSignInService::confirmAge()
{
    PalvineClient* client = m_client;
    co_await client->confirmAge();
    const std::optional<AuthUser> user = co_await client->auth().restore();
    if (!user)
        throw PalvineError::unauthenticated();
    co_return AuthUser(*user);
}

QCoro::Task<AuthUser> LiveNativeSignInService::recordAIDataConsent()
{
    co_return co_await m_client->recordAIDataConsent();
}

QCoro::Task<void> LiveNativeSignInService::signOut()
{
    co_await m_client->auth().signOut();
}

} // namespace palvine
