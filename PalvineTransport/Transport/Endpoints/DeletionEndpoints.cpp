#include "PalvineTransport/Transport/Endpoints/DeletionEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

DeletionEndpoints PalvineClient::deletion()
{
    return DeletionEndpoints(*this);
}

namespace {

QCoro::Task<void> deleteCompanionOf(QPointer<PalvineClient> client, QString id, CancellationToken token)
{
    ensureAlive(client);
    const auto auth = client->authSession();
    const std::optional<AuthUser> before = auth->user();
    const std::optional<QString> account = before ? std::optional<QString>(before->id) : std::nullopt;
    if (!companionrequests::isServiceIdentifier(id))
        throw PalvineError::invalidResponse();

    const ServiceRequest built =
        co_await client->authorizedRequest(QStringLiteral("api/companions/") + id, QStringLiteral("DELETE"));
    ensureAlive(client);
    const HttpReply reply =
        co_await client->session().data(built.request, built.method, {}, PalvineClient::maximumAnswerBytes, token);
    ServiceAnswer::accept(reply, ServiceAnswer::Accepted::successOrGone); // gone already counts as deleted
    if (!client || !account)
        co_return;
    const std::optional<AuthUser> after = auth->user();
    if (!after || after->id != *account)
        co_return;

    // A list or detail read still in flight must not store its answer as a snapshot afterwards.
    client->renewLocalEpoch();
    const auto snapshots = client->snapshots();
    if (snapshots) {
        co_await snapshots->removeSnapshot(QStringLiteral("api/companions"), *account);
        co_await snapshots->removeSnapshot(QStringLiteral("api/native/v1/companions/") + id, *account);
    }
    if (!client)
        co_return;
    // The prefix ends with "/", so a companion whose identifier merely extends this one keeps its entries.
    client->wishes().forget(*account + u'/' + id + u'/');
}

} // namespace

QCoro::Task<void> DeletionEndpoints::deleteCompanion(QString id, CancellationToken token) const
{
    return deleteCompanionOf(m_client, std::move(id), std::move(token));
}

} // namespace palvine
