// Account endpoints: AI-data consent and age, password, push device, care preferences and the chat
// latency report.
#include "PalvineModels/Account/AuthUser.h"
#include "PalvineModels/Catalogue/NativeCarePreferences.h"
#include "PalvineModels/ChatSend/NativeChatLatency.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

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

} // namespace

QCoro::Task<AuthUser> PalvineClient::recordAIDataConsent(CancellationToken token)
{
    const auto auth = m_auth;
    const JSONValue body(
        JSONValue::Object{{QStringLiteral("confirmed"), JSONValue(true)},
                          {QStringLiteral("version"), JSONValue(AuthUser::currentAIDataConsentVersion)}});
    const Acknowledgement answer = co_await send<Acknowledgement>(QStringLiteral("api/me/ai-consent"),
                                                                  QStringLiteral("POST"), body.data(), {}, {}, token);
    if (!answer.ok)
        throw PalvineError::invalidResponse();
    const std::optional<AuthUser> user = co_await auth->restore(token);
    if (!user || !user->canEnterNativeApp())
        throw PalvineError::invalidResponse();
    co_return AuthUser(*user);
}

QCoro::Task<void> PalvineClient::confirmAge(CancellationToken token)
{
    const Acknowledgement answer =
        co_await send<Acknowledgement>(QStringLiteral("api/user/age-confirm"), QStringLiteral("POST"),
                                       QByteArrayLiteral("{\"confirmed\":true}"), {}, {}, std::move(token));
    if (!answer.ok)
        throw PalvineError::invalidResponse();
}

QCoro::Task<void> PalvineClient::changePassword(QString newPassword, std::optional<QString> currentPassword,
                                                CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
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
    const ServiceRequest built = co_await authorizedRequest(path, QStringLiteral("POST"), body, {});
    ensureAlive(self);
    // Sent once; once sent, the change counts as done whatever happened to the sign-in meanwhile.
    const HttpReply reply = co_await m_session->data(built.request, built.method, body, accountAnswerBytes, token);
    ServiceAnswer::accept(reply);
}

QCoro::Task<void> PalvineClient::unregisterDevice(QString pushToken, CancellationToken token)
{
    const QPointer<PalvineClient> self(this);
    if (!isPushToken(pushToken))
        throw PalvineError::invalidResponse();
    const ServiceRequest built = co_await authorizedRequest(QStringLiteral("api/native/v1/devices/") + pushToken,
                                                            QStringLiteral("DELETE"), {}, {});
    ensureAlive(self);
    const HttpReply reply = co_await m_session->data(built.request, built.method, {}, accountAnswerBytes, token);
    if (reply.status != 204)
        throw PalvineError::invalidResponse();
}

QCoro::Task<NativeCarePreferences> PalvineClient::carePreferences(std::optional<bool> emailConsent,
                                                                  std::optional<QString> level, CancellationToken token)
{
    JSONValue::Object changes;
    if (emailConsent)
        changes.insert(QStringLiteral("emailConsent"), JSONValue(*emailConsent));
    if (level)
        changes.insert(QStringLiteral("level"), JSONValue(*level));
    if (changes.isEmpty())
        co_return co_await send<NativeCarePreferences>(QStringLiteral("api/care/prefs"), QStringLiteral("GET"), {}, {},
                                                       {}, std::move(token));
    co_return co_await send<NativeCarePreferences>(QStringLiteral("api/care/prefs"), QStringLiteral("PATCH"),
                                                   JSONValue(changes).data(), {}, {}, std::move(token));
}

QCoro::Task<void> PalvineClient::recordChatLatency(NativeChatLatency latency, std::optional<QUuid> generation)
{
    // Best effort: every failure ends the report silently.
    try {
        const QPointer<PalvineClient> self(this);
        const QUuid epoch = m_localEpoch;
        const auto auth = m_auth;
        if (generation && *generation != auth->telemetryID())
            co_return;
        const QByteArray body = latency.body().data();
        if (body.size() > latencyBodyLimit)
            co_return;
        ServiceRequest built =
            co_await authorizedRequest(QStringLiteral("api/telemetry/chat-latency"), QStringLiteral("POST"), body, {});
        built.request.setTransferTimeout(latencyTimeoutMs);
        built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (!self || self->m_localEpoch != epoch)
            co_return;
        const std::optional<QString> stored = co_await auth->store().load();
        if (!self || !BearerCredential::isHeaderOf(stored, built.authorization()))
            co_return;
        if (generation && *generation != auth->telemetryID())
            co_return;
        co_await self->m_session->data(built.request, built.method, body, accountAnswerBytes);
    } catch (...) {
    }
}

} // namespace palvine
