#include "PalvineKit/Places/NativePlaceRequests.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

namespace {

const QString kPost = QStringLiteral("POST");

// The companion's path; an identifier that could leave its one segment is refused.
QString companionPath(const QString& petID, const QString& tail)
{
    if (!companionrequests::isServiceIdentifier(petID))
        throw PalvineError::invalidResponse();
    return QStringLiteral("api/companions/") + petID + tail;
}

JSONValue walkBody(const QString& sceneID)
{
    if (!companionrequests::isServiceIdentifier(sceneID))
        throw PalvineError::invalidResponse();
    JSONValue::Object body;
    body.insert(QStringLiteral("walks"), JSONValue(sceneID));
    return JSONValue(body);
}

QString restartPath(const QString& petID)
{
    return companionPath(petID, QStringLiteral("/progress"));
}

QString retryPath(const QString& petID)
{
    return companionPath(petID, QStringLiteral("/progress/retry"));
}

bool isRestart(const QString& fix)
{
    return fix == QLatin1String("restart");
}

} // namespace

QCoro::Task<void> requestPlaceWalk(PalvineClient* client, QString petID, QString sceneID, CancellationToken token)
{
    const QString path = companionPath(petID, QStringLiteral("/places"));
    const std::optional<JSONValue> body = walkBody(sceneID);
    co_await client->requestJSON(path, kPost, body, {}, token);
}

QCoro::Task<void> retryPlaceWalk(PalvineClient* client, QString companionID, QString sceneID, CancellationToken token)
{
    co_await requestPlaceWalk(client, std::move(companionID), std::move(sceneID), std::move(token));
}

QCoro::Task<void> repairPlace(PalvineClient* client, QString petID, QString fix, CancellationToken token)
{
    if (!isRestart(fix)) {
        const QString path = retryPath(petID);
        co_await client->requestJSON(path, kPost, std::nullopt, {}, token);
        co_return;
    }
    const QString path = restartPath(petID);
    try {
        co_await client->requestJSON(path, kPost, std::nullopt, {}, token);
    } catch (const PalvineError& error) {
        if (error.kind() != PalvineError::Kind::server || error.status() != 409)
            throw;
    }
}

} // namespace palvine
