#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"

#include "PalvineModels/Account/StateResponse.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

CompanionEndpoints PalvineClient::companions()
{
    return CompanionEndpoints(*this);
}

namespace {

QString companionPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID);
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall collectionCall()
{
    return ServiceCall{QStringLiteral("api/companions"), QStringLiteral("GET")};
}

ServiceCall detailCall(const QString& companionID)
{
    return ServiceCall{companionPath(companionID), QStringLiteral("GET")};
}

ServiceCall welcomeSeenCall(const QString& companionID, qint64 revision)
{
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("expected_revision"), JSONValue(revision)},
        {QStringLiteral("settings"), JSONValue(JSONValue::Object{{QStringLiteral("welcome_seen"), JSONValue(true)}})},
    });
    return ServiceCall{companionPath(companionID) + QStringLiteral("/state"), QStringLiteral("PATCH"), body.data()};
}

// The calls run as free coroutines over a weak client: the group object may be a temporary.
QCoro::Task<CompanionCollection> fetchCollection(QPointer<PalvineClient> client, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = collectionCall();
    co_return co_await client->send<CompanionCollection>(std::move(call), std::move(token));
}

QCoro::Task<QList<CompanionSummary>> fetchList(QPointer<PalvineClient> client, CancellationToken token)
{
    CompanionCollection collection = co_await fetchCollection(std::move(client), std::move(token));
    co_return std::move(collection.pets);
}

QCoro::Task<CompanionDetail> fetchDetail(QPointer<PalvineClient> client, QString companionID, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = detailCall(companionID);
    co_return co_await client->send<CompanionDetail>(std::move(call), std::move(token));
}

QCoro::Task<void> markSeen(QPointer<PalvineClient> client, QString companionID, CancellationToken token)
{
    const CompanionDetail detail = co_await fetchDetail(client, companionID, token);
    token.checkCancelled();
    const JSONValue& settings = detail.pet.settings;
    if (settings.kind() == JSONValue::Kind::object && settings["welcome_seen"] == JSONValue(true))
        co_return;
    if (!detail.stateRevision)
        throw PalvineError::invalidResponse();
    ensureAlive(client);
    ServiceCall call = welcomeSeenCall(companionID, *detail.stateRevision);
    co_await client->send<StateResponse>(std::move(call), std::move(token));
}

} // namespace

QCoro::Task<QList<CompanionSummary>> CompanionEndpoints::list(CancellationToken token) const
{
    return fetchList(m_client, std::move(token));
}

QCoro::Task<CompanionCollection> CompanionEndpoints::collection(CancellationToken token) const
{
    return fetchCollection(m_client, std::move(token));
}

QCoro::Task<CompanionDetail> CompanionEndpoints::detail(QString id, CancellationToken token) const
{
    return fetchDetail(m_client, std::move(id), std::move(token));
}

QCoro::Task<void> CompanionEndpoints::markWelcomeSeen(QString companionID, CancellationToken token) const
{
    return markSeen(m_client, std::move(companionID), std::move(token));
}

} // namespace palvine
