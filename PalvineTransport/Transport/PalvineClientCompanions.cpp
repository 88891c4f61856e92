// Endpoint operations of the companion list and detail, beside the typed send they go through.
#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Account/StateResponse.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

QCoro::Task<QList<CompanionSummary>> PalvineClient::companions(CancellationToken token)
{
    CompanionCollection collection = co_await companionCollection(std::move(token));
    co_return std::move(collection.pets);
}

QCoro::Task<CompanionCollection> PalvineClient::companionCollection(CancellationToken token)
{
    co_return co_await send<CompanionCollection>(QStringLiteral("api/companions"), QStringLiteral("GET"), {}, {}, {},
                                                 std::move(token));
}

QCoro::Task<CompanionDetail> PalvineClient::companionDetail(QString id, CancellationToken token)
{
    const QString path = QStringLiteral("api/native/v1/companions/") + pathSegment(id);
    co_return co_await send<CompanionDetail>(path, QStringLiteral("GET"), {}, {}, {}, std::move(token));
}

QCoro::Task<void> PalvineClient::markWelcomeSeen(QString companionID, CancellationToken token)
{
    const QString segment = pathSegment(companionID);
    const CompanionDetail detail = co_await companionDetail(companionID, token);
    token.checkCancelled();
    const JSONValue& settings = detail.pet.settings;
    if (settings.kind() == JSONValue::Kind::object && settings["welcome_seen"] == JSONValue(true))
        co_return;
    if (!detail.stateRevision)
        throw PalvineError::invalidResponse();
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("expected_revision"), JSONValue(*detail.stateRevision)},
        {QStringLiteral("settings"), JSONValue(JSONValue::Object{{QStringLiteral("welcome_seen"), JSONValue(true)}})},
    });
    co_await send<StateResponse>(QStringLiteral("api/native/v1/companions/") + segment + QStringLiteral("/state"),
                                 QStringLiteral("PATCH"), body.data(), {}, {}, std::move(token));
}

} // namespace palvine
