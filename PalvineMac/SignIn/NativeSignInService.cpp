#include "PalvineMac/SignIn/NativeSignInService.h"

#include "PalvineMac/SignIn/NativeGoogleWebSignIn.h"
#include "PalvineModels/Core/NativeBuildCapabilities.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/Endpoints/UserAccountEndpoints.h"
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
    co_await m_client->account().changePassword(std::move(password));
}

QCoro::Task<void> LiveNativeSignInService::resetPassword(QString email, QString code, QString password)
{
    co_await m_client->auth().resetPassword(std::move(email), std::move(code), std::move(password));
}

QCoro::Task<std::optional<QString>> LiveNativeSignInService::googleClientID()
{
    const std::optional<QString> configured = NativeBuildCapabilities::current().googleClientID();
    if (!configured || !NativeGoogleOAuth::callbackScheme(*configured))
        co_return std::nullopt;
    const NativeCapabilities capabilities = co_await m_client->loadCapabilities();
    if (!capabilities.features.googleSignIn.value_or(false))
        co_return std::nullopt;
    co_return std::optional<QString>(configured);
}

QCoro::Task<std::pair<QString, QString>> LiveNativeSignInService::googleIDToken(QString clientID)
{
    // The attempt keeps its own browser sign-in alive while it runs.
    const auto web = std::make_shared<NativeGoogleWebSignIn>(m_openBrowser, m_trusted);
    m_web = web;
    co_return co_await web->idToken(std::move(clientID));
}

void LiveNativeSignInService::cancelGoogle()
{
    if (m_web)
        m_web->cancel();
}

QCoro::Task<AuthUser> LiveNativeSignInService::signInWithGoogle(QString idToken, QString nonce)
{
    co_return co_await m_client->auth().signInWithGoogle(std::move(idToken), std::move(nonce));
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
    co_await client->account().confirmAge();
    const std::optional<AuthUser> user = co_await client->auth().restore();
    if (!user)
        throw PalvineError::unauthenticated();
    co_return AuthUser(*user);
}

QCoro::Task<AuthUser> LiveNativeSignInService::recordAIDataConsent()
{
    co_return co_await m_client->account().recordAIDataConsent();
}

QCoro::Task<void> LiveNativeSignInService::signOut()
{
    co_await m_client->auth().signOut();
}

} // namespace palvine
