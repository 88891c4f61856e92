#include "PalvineTransport/Transport/PalvineClient.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

namespace {

struct Signer {
    QString account;
    QString token;
};

// The signed-in user and the stored token; both must be there.
QCoro::Task<Signer> currentSigner(std::shared_ptr<AuthSession> auth)
{
    const std::optional<AuthUser> user = auth->user();
    if (!user)
        throw PalvineError::unauthenticated();
    const QString account = user->id;
    const std::optional<QString> token = co_await auth->store().load();
    if (!token)
        throw PalvineError::unauthenticated();
    co_return Signer{account, *token};
}

// Ends as cancelled once the token or the signed-in user is no longer the one the flush began with.
QCoro::Task<void> checkSigner(std::shared_ptr<AuthSession> auth, Signer signer)
{
    const std::optional<QString> token = co_await auth->store().load();
    if (!token || *token != signer.token)
        throw CancellationError();
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != signer.account)
        throw CancellationError();
}

} // namespace

QCoro::Task<void> PalvineClient::postActivityEvent(JSONValue event, QString companionID, NativeEventOutbox* outbox,
                                                   CancellationToken token)
{
    NativeEventOutbox& queue = outbox ? *outbox : NativeEventOutbox::shared();
    const QPointer<PalvineClient> self(this);
    const Signer signer = co_await currentSigner(m_auth);
    ensureAlive(self);
    queue.enqueue(event, signer.account, m_configuration.baseURL(), companionID);
    co_await flushActivityEvents(companionID, &queue, token);
    ensureAlive(self);

    const QString kind = event[QString::fromLatin1("kind")].string();
    if (kind == QLatin1String("match") && event[QString::fromLatin1("result")].string() != QLatin1String("abandoned"))
        co_await wishSignal(companionID, QString::fromLatin1("game_result"),
                            event[QString::fromLatin1("game")].string(), std::nullopt, token);
    else if (kind == QLatin1String("focus"))
        co_await wishSignal(companionID, QString::fromLatin1("focus_done"), std::nullopt, std::nullopt, token);
}

QCoro::Task<void> PalvineClient::flushActivityEvents(QString companionID, NativeEventOutbox* outbox,
                                                     CancellationToken token)
{
    NativeEventOutbox& queue = outbox ? *outbox : NativeEventOutbox::shared();
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const QUrl origin = m_configuration.baseURL();
    const Signer signer = co_await currentSigner(auth);
    const QList<JSONValue> events = queue.pending(signer.account, origin, companionID);
    for (const JSONValue& event : events) {
        co_await checkSigner(auth, signer);
        ensureAlive(self);
        co_await self->lifeRequest(companionID, QString::fromLatin1("events"), QString::fromLatin1("POST"), event, {},
                                   token);
        // An upload that finished for an account no longer signed in stays queued for that account.
        co_await checkSigner(auth, signer);
        queue.remove(event, signer.account, origin, companionID);
    }
}

} // namespace palvine
