// Deleting a companion, and forgetting what the client keeps locally about it.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

QCoro::Task<void> PalvineClient::deleteCompanion(QString id, CancellationToken token)
{
    const auto auth = m_auth;
    const std::optional<AuthUser> before = auth->user();
    const std::optional<QString> account = before ? std::optional<QString>(before->id) : std::nullopt;
    if (!companionrequests::isServiceIdentifier(id))
        throw PalvineError::invalidResponse();

    const QPointer<PalvineClient> self(this);
    const ServiceRequest built =
        co_await authorizedRequest(QStringLiteral("api/companions/") + id, QStringLiteral("DELETE"));
    ensureAlive(self);
    const HttpReply reply = co_await m_session->data(built.request, built.method, {}, maximumAnswerBytes, token);
    ServiceAnswer::accept(reply, ServiceAnswer::Accepted::successOrGone); // gone already counts as deleted
    if (!self || !account)
        co_return;
    const std::optional<AuthUser> after = auth->user();
    if (!after || after->id != *account)
        co_return;

    // A list or detail read still in flight must not store its answer as a snapshot afterwards.
    m_localEpoch = QUuid::createUuid();
    const auto snapshots = m_snapshots;
    if (snapshots) {
        co_await snapshots->removeSnapshot(QStringLiteral("api/companions"), *account);
        co_await snapshots->removeSnapshot(QStringLiteral("api/native/v1/companions/") + id, *account);
    }
    if (!self)
        co_return;
    // The prefix ends with "/", so a companion whose identifier merely extends this one keeps its entries.
    forgetWishes(*account + u'/' + id + u'/');
}

} // namespace palvine
