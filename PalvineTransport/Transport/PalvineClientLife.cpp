// The companion's life area: one open-JSON operation for every route below .../life/.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/ServiceAnswer.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

using namespace companionrequests;

QCoro::Task<JSONValue> PalvineClient::lifeRequest(QString companionID, QString path, QString method,
                                                  std::optional<JSONValue> body, QMap<QString, QString> query,
                                                  CancellationToken token)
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

    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    ServiceRequest built = co_await authorizedRequest(fullPath, method, std::move(encoded), std::move(query));
    ensureAlive(self);
    const HttpReply reply = co_await m_session->data(built.request, built.method, built.body.value_or(QByteArray()),
                                                     maximumAnswerBytes, token);
    token.checkCancelled();
    ensureAlive(self);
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

} // namespace palvine
