#include "PalvineTransport/Transport/Endpoints/DirectEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

DirectEndpoints PalvineClient::direct()
{
    return DirectEndpoints(*this);
}

namespace {

constexpr qint64 authorizedDataLimit = 64 * 1024 * 1024;

// Sends a DELETE built by the client and judges its reply: 204 alone, or any 2xx status.
QCoro::Task<void> deleteWithRule(QPointer<PalvineClient> self, QString path, bool noContentOnly,
                                 CancellationToken token)
{
    ensureAlive(self);
    const auto auth = self->authSession();
    const ServiceRequest built = co_await self->authorizedRequest(path, QStringLiteral("DELETE"), {}, {});
    ensureAlive(self);
    const HttpReply reply =
        co_await self->session().data(built.request, built.method, {}, PalvineClient::maximumAnswerBytes, token);
    token.checkCancelled();
    ensureAlive(self);
    // A reply that arrives after a sign-out or an account change is not reported to the new session.
    const std::optional<QString> stored = co_await auth->store().load();
    if (!self || !BearerCredential::isHeaderOf(stored, built.authorization()))
        throw CancellationError();
    const ServiceAnswer::Accepted accepted =
        noContentOnly ? ServiceAnswer::Accepted::noContentOnly : ServiceAnswer::Accepted::anySuccess;
    ServiceAnswer::accept(reply, accepted);
}

QCoro::Task<QByteArray> fetchAuthorizedData(QPointer<PalvineClient> self, QUrl url, CancellationToken token)
{
    ensureAlive(self);
    const QUrl base = self->configuration().baseURL();
    // The token goes to the service's own origin only; an explicit port never matches an implicit one.
    if (url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port())
        throw PalvineError::invalidResponse();
    const auto auth = self->authSession();
    const std::optional<QString> stored = co_await auth->store().load();
    ensureAlive(self);
    if (!stored)
        throw PalvineError::unauthenticated();
    QNetworkRequest request(url);
    request.setTransferTimeout(60'000);
    request.setRawHeader("Authorization", BearerCredential::header(*stored));
    HttpReply reply;
    try {
        reply = co_await self->session().data(request, "GET", {}, authorizedDataLimit, token);
    } catch (const PalvineError& error) {
        if (error.kind() == PalvineError::Kind::oversizedStream)
            throw PalvineError::invalidResponse();
        throw;
    }
    if (reply.status != 200)
        throw PalvineError::invalidResponse();
    co_return std::move(reply.body);
}

QCoro::Task<void> revokeShareOf(QPointer<PalvineClient> self, QString id, CancellationToken token)
{
    if (!RequestChecks::isIdentifier(id, false, 128))
        throw PalvineError::invalidResponse();
    co_await deleteWithRule(self, QStringLiteral("api/shares/") + id, true, std::move(token));
}

} // namespace

QCoro::Task<QByteArray> DirectEndpoints::authorizedData(QUrl url, CancellationToken token) const
{
    return fetchAuthorizedData(m_client, std::move(url), std::move(token));
}

QCoro::Task<void> DirectEndpoints::revokeShare(QString id, CancellationToken token) const
{
    return revokeShareOf(m_client, std::move(id), std::move(token));
}

QCoro::Task<void> DirectEndpoints::deleteResource(QString path, CancellationToken token) const
{
    return deleteWithRule(m_client, std::move(path), false, std::move(token));
}

} // namespace palvine
