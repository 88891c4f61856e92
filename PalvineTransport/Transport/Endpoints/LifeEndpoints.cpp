#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

LifeEndpoints PalvineClient::life()
{
    return LifeEndpoints(*this);
}

namespace {

using namespace companionrequests;

QCoro::Task<JSONValue> lifeRequest(QPointer<PalvineClient> client, QString companionID, QString path, QString method,
                                   std::optional<JSONValue> body, QMap<QString, QString> query, CancellationToken token)
{
    if (!isServiceIdentifier(companionID))
        throw PalvineError::invalidResponse();
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!isServiceIdentifier(piece))
            throw PalvineError::invalidResponse();
    }
    const QString fullPath =
        QStringLiteral("api/native/v1/companions/") + companionID + QStringLiteral("/life/") + path;
    std::optional<QByteArray> encoded;
    if (body)
        encoded = body->data(); // keys travel exactly as the caller wrote them

    ensureAlive(client);
    const auto auth = client->authSession();
    ServiceRequest built = co_await client->authorizedRequest(fullPath, method, std::move(encoded), std::move(query));
    ensureAlive(client);
    const HttpReply reply = co_await client->session().data(
        built.request, built.method, built.body.value_or(QByteArray()), PalvineClient::maximumAnswerBytes, token);
    token.checkCancelled();
    ensureAlive(client);
    // A reply that arrives after a sign-out or a change of account is dropped, whatever its status.
    const std::optional<QString> stored = co_await auth->store().load();
    token.checkCancelled();
    if (!BearerCredential::isHeaderOf(stored, built.authorization()))
        throw CancellationError();

    ServiceAnswer::accept(reply);
    if (reply.status == 204)
        co_return JSONValue();
    co_return JSONValue::decode(reply.body);
}

} // namespace

QCoro::Task<JSONValue> LifeEndpoints::request(QString companionID, QString path, QString method,
                                              std::optional<JSONValue> body, QMap<QString, QString> query,
                                              CancellationToken token) const
{
    return lifeRequest(m_client, std::move(companionID), std::move(path), std::move(method), std::move(body),
                       std::move(query), std::move(token));
}

} // namespace palvine
