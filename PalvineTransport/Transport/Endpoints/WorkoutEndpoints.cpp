#include "PalvineTransport/Transport/Endpoints/WorkoutEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/NDJSONLineReader.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

WorkoutEndpoints PalvineClient::workout()
{
    return WorkoutEndpoints(*this);
}

namespace {

constexpr qsizetype workoutLineLimit = 262'144;
constexpr qint64 workoutStreamLimit = 2'000'000;

// Every byte, the line feed included, is refused once the stream holds 2,000,000 bytes or the line 262,144.
NDJSONLineReader workoutLines()
{
    return NDJSONLineReader(workoutLineLimit, true, workoutStreamLimit);
}

bool isTrue(const JSONValue& value)
{
    return value.kind() == JSONValue::Kind::boolean && value.boolean();
}

// A cancelled task, a sign-out or another account ends the reply at the next line.
QCoro::Task<void> requireSameSignIn(std::shared_ptr<AuthSession> auth, QByteArray authorization,
                                    CancellationToken token)
{
    token.checkCancelled();
    const std::optional<QString> stored = co_await auth->store().load();
    if (!BearerCredential::isHeaderOf(stored, authorization))
        throw CancellationError();
}

QCoro::Task<void> streamWorkoutReply(QPointer<PalvineClient> self, QString companionID, JSONValue body,
                                     WorkoutEndpoints::Handler handler, CancellationToken token)
{
    ensureAlive(self);
    if (!RequestChecks::isIdentifier(companionID, true))
        throw PalvineError::invalidResponse();
    const QString path =
        QStringLiteral("api/native/v1/companions/") + companionID + QStringLiteral("/life/workout/reply");
    const QByteArray encoded = body.data();
    const ServiceRequest built = co_await self->authorizedRequest(path, QStringLiteral("POST"), encoded, {});
    ensureAlive(self);
    const auto auth = self->authSession();
    const QByteArray authorization = built.authorization();
    NetworkSession::Opened opened = co_await self->session().open(built.request, built.method, encoded, token);
    if (opened.head.status != 200)
        throw PalvineError::invalidResponse(); // the body is not read

    NDJSONLineReader lines = workoutLines();
    bool ended = false;
    QByteArray pending; // read from the reply, not yet taken into a line
    QByteArrayView unread;
    for (;;) {
        token.checkCancelled();
        QNetworkReply* reply = opened.reply.get();
        if (!reply || !self)
            throw CancellationError();
        if (unread.isEmpty()) {
            if (reply->bytesAvailable() > 0) {
                pending = reply->readAll();
                unread = pending;
                continue;
            }
            if (reply->isFinished())
                break;
            co_await ReplyChange(reply, token);
            continue;
        }
        if (!lines.read(unread))
            continue;
        co_await requireSameSignIn(auth, authorization, token);
        if (lines.line().isEmpty())
            continue;
        const JSONValue object = JSONValue::decode(lines.line());
        if (!ended)
            ended = isTrue(object["end"]) || isTrue(object["capped"]);
        // The handler has the object before the next line is read.
        co_await handler(object);
        lines.clearLine();
    }
    if (QNetworkReply* reply = opened.reply.get()) {
        if (const auto failure = NetworkSession::transportFailure(reply, false))
            throw URLError(URLError::Code(*failure));
    }

    const QByteArray line = lines.line();
    if (line.isEmpty()) {
        if (!ended)
            throw PalvineError::invalidResponse();
        co_return;
    }
    // Trailing bytes without a line feed: acceptable only as one plain JSON document of a capped reply.
    const std::optional<QByteArray> contentType = opened.head.header("Content-Type");
    if (!contentType || !contentType->startsWith("application/json"))
        throw PalvineError::invalidResponse();
    co_await requireSameSignIn(auth, authorization, token);
    const JSONValue document = JSONValue::decode(line);
    if (!isTrue(document["capped"]))
        throw PalvineError::invalidResponse();
    co_await handler(document);
}

} // namespace

QCoro::Task<void> WorkoutEndpoints::streamReply(QString companionID, JSONValue body, Handler handler,
                                                CancellationToken token) const
{
    return streamWorkoutReply(m_client, std::move(companionID), std::move(body), std::move(handler), std::move(token));
}

} // namespace palvine
