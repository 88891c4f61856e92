#include "PalvineTransport/Transport/Endpoints/UserAccountEndpoints.h"

#include "PalvineModels/Catalogue/NativeCarePreferences.h"
#include "PalvineModels/ChatSend/NativeChatLatency.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

UserAccountEndpoints PalvineClient::account()
{
    return UserAccountEndpoints(*this);
}

namespace {

constexpr qint64 accountAnswerBytes = 1024 * 1024;
constexpr qsizetype latencyBodyLimit = 2'048;
constexpr int latencyTimeoutMs = 3'000;

// The service's acknowledgement of a consent or an age confirmation.
struct Acknowledgement {
    bool ok = false;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("ok", &Acknowledgement::ok));
        return fields;
    }
};

bool isPushToken(const QString& token)
{
    if (token.size() < 64 || token.size() > 200)
        return false;
    for (const QChar c : token) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall consentCall()
{
    const JSONValue body(
        JSONValue::Object{{QStringLiteral("confirmed"), JSONValue(true)},
                          {QStringLiteral("version"), JSONValue(AuthUser::currentAIDataConsentVersion)}});
    return ServiceCall{QStringLiteral("api/me/ai-consent"), QStringLiteral("POST"), body.data()};
}

ServiceCall ageCall()
{
    return ServiceCall{QStringLiteral("api/user/age-confirm"), QStringLiteral("POST"),
                       QByteArrayLiteral("{\"confirmed\":true}")};
}

ServiceCall careCall(std::optional<bool> emailConsent, std::optional<QString> level)
{
    JSONValue::Object changes;
    if (emailConsent)
        changes.insert(QStringLiteral("emailConsent"), JSONValue(*emailConsent));
    if (level)
        changes.insert(QStringLiteral("level"), JSONValue(*level));
    if (changes.isEmpty())
        return ServiceCall{QStringLiteral("api/care/prefs"), QStringLiteral("GET")};
    return ServiceCall{QStringLiteral("api/care/prefs"), QStringLiteral("PATCH"), JSONValue(changes).data()};
}

QCoro::Task<AuthUser> recordConsent(QPointer<PalvineClient> client, CancellationToken token)
{
    ensureAlive(client);
    const auto auth = client->authSession();
    ServiceCall call = consentCall();
    const Acknowledgement answer = co_await client->send<Acknowledgement>(std::move(call), token);
    if (!answer.ok)
        throw PalvineError::invalidResponse();
    const std::optional<AuthUser> user = co_await auth->restore(token);
    if (!user || !user->canEnterNativeApp())
        throw PalvineError::invalidResponse();
    co_return AuthUser(*user);
}

QCoro::Task<void> confirmAccountAge(QPointer<PalvineClient> client, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = ageCall();
    const Acknowledgement answer = co_await client->send<Acknowledgement>(std::move(call), std::move(token));
    if (!answer.ok)
        throw PalvineError::invalidResponse();
}

QCoro::Task<void> changeAccountPassword(QPointer<PalvineClient> client, QString newPassword,
                                        std::optional<QString> currentPassword, CancellationToken token)
{
    ensureAlive(client);
    QString path;
    JSONValue::Object members;
    if (currentPassword) { // an empty current password still counts as given
        path = QStringLiteral("api/auth/change-password");
        members.insert(QStringLiteral("newPassword"), JSONValue(newPassword));
        members.insert(QStringLiteral("currentPassword"), JSONValue(*currentPassword));
        members.insert(QStringLiteral("revokeOtherSessions"), JSONValue(false));
    } else {
        path = QStringLiteral("api/native/v1/account/password");
        members.insert(QStringLiteral("password"), JSONValue(newPassword));
    }
    QByteArray body = JSONValue(members).data();
    const ServiceRequest built = co_await client->authorizedRequest(path, QStringLiteral("POST"), body, {});
    ensureAlive(client);
    // Sent once; once sent, the change counts as done whatever happened to the sign-in meanwhile.
    const HttpReply reply =
        co_await client->session().data(built.request, built.method, body, accountAnswerBytes, token);
    ServiceAnswer::accept(reply);
}

QCoro::Task<void> unregisterPushDevice(QPointer<PalvineClient> client, QString pushToken, CancellationToken token)
{
    ensureAlive(client);
    if (!isPushToken(pushToken))
        throw PalvineError::invalidResponse();
    const ServiceRequest built = co_await client->authorizedRequest(
        QStringLiteral("api/native/v1/devices/") + pushToken, QStringLiteral("DELETE"), {}, {});
    ensureAlive(client);
    const HttpReply reply = co_await client->session().data(built.request, built.method, {}, accountAnswerBytes, token);
    if (reply.status != 204)
        throw PalvineError::invalidResponse();
}

QCoro::Task<NativeCarePreferences> readCarePreferences(QPointer<PalvineClient> client, std::optional<bool> emailConsent,
                                                       std::optional<QString> level, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = careCall(emailConsent, level);
    co_return co_await client->send<NativeCarePreferences>(std::move(call), std::move(token));
}

QCoro::Task<void> reportChatLatency(QPointer<PalvineClient> client, NativeChatLatency latency,
                                    std::optional<QUuid> generation)
{
    // Best effort: every failure ends the report silently.
    try {
        ensureAlive(client);
        const QUuid epoch = client->localEpoch();
        const auto auth = client->authSession();
        if (generation && *generation != auth->telemetryID())
            co_return;
        const QByteArray body = latency.body().data();
        if (body.size() > latencyBodyLimit)
            co_return;
        ServiceRequest built = co_await client->authorizedRequest(QStringLiteral("api/telemetry/chat-latency"),
                                                                  QStringLiteral("POST"), body, {});
        built.request.setTransferTimeout(latencyTimeoutMs);
        built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (!client || client->localEpoch() != epoch)
            co_return;
        const std::optional<QString> stored = co_await auth->store().load();
        if (!client || !BearerCredential::isHeaderOf(stored, built.authorization()))
            co_return;
        if (generation && *generation != auth->telemetryID())
            co_return;
        co_await client->session().data(built.request, built.method, body, accountAnswerBytes);
    } catch (...) {
    }
}

} // namespace

QCoro::Task<AuthUser> UserAccountEndpoints::recordAIDataConsent(CancellationToken token) const
{
    return recordConsent(m_client, std::move(token));
}

QCoro::Task<void> UserAccountEndpoints::confirmAge(CancellationToken token) const
{
    return confirmAccountAge(m_client, std::move(token));
}

QCoro::Task<void> UserAccountEndpoints::changePassword(QString newPassword, std::optional<QString> currentPassword,
                                                       CancellationToken token) const
{
    return changeAccountPassword(m_client, std::move(newPassword), std::move(currentPassword), std::move(token));
}

QCoro::Task<void> UserAccountEndpoints::unregisterDevice(QString pushToken, CancellationToken token) const
{
    return unregisterPushDevice(m_client, std::move(pushToken), std::move(token));
}

QCoro::Task<NativeCarePreferences> UserAccountEndpoints::carePreferences(std::optional<bool> emailConsent,
                                                                         std::optional<QString> level,
                                                                         CancellationToken token) const
{
    return readCarePreferences(m_client, emailConsent, std::move(level), std::move(token));
}

QCoro::Task<void> UserAccountEndpoints::recordChatLatency(NativeChatLatency latency,
                                                          std::optional<QUuid> generation) const
{
    return reportChatLatency(m_client, std::move(latency), generation);
}

} // namespace palvine
