#include "PalvineTransport/Transport/Endpoints/ActivityEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

ActivityEndpoints PalvineClient::activity()
{
    return ActivityEndpoints(*this);
}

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

QCoro::Task<void> flushEvents(QPointer<PalvineClient> client, QString companionID, NativeEventOutbox* outbox,
                              CancellationToken token)
{
    NativeEventOutbox& queue = outbox ? *outbox : NativeEventOutbox::shared();
    ensureAlive(client);
    const auto auth = client->authSession();
    const QUrl origin = client->configuration().baseURL();
    const Signer signer = co_await currentSigner(auth);
    const QList<JSONValue> events = queue.pending(signer.account, origin, companionID);
    for (const JSONValue& event : events) {
        co_await checkSigner(auth, signer);
        ensureAlive(client);
        co_await client->life().request(companionID, QString::fromLatin1("events"), QString::fromLatin1("POST"), event,
                                        {}, token);
        // An upload that finished for an account no longer signed in stays queued for that account.
        co_await checkSigner(auth, signer);
        queue.remove(event, signer.account, origin, companionID);
    }
}

QCoro::Task<void> postEvent(QPointer<PalvineClient> client, JSONValue event, QString companionID,
                            NativeEventOutbox* outbox, CancellationToken token)
{
    NativeEventOutbox& queue = outbox ? *outbox : NativeEventOutbox::shared();
    ensureAlive(client);
    const Signer signer = co_await currentSigner(client->authSession());
    ensureAlive(client);
    queue.enqueue(event, signer.account, client->configuration().baseURL(), companionID);
    co_await flushEvents(client, companionID, &queue, token);
    ensureAlive(client);

    const QString kind = event[QString::fromLatin1("kind")].string();
    if (kind == QLatin1String("match") && event[QString::fromLatin1("result")].string() != QLatin1String("abandoned"))
        co_await client->wishes().signal(companionID, QString::fromLatin1("game_result"),
                                         event[QString::fromLatin1("game")].string(), std::nullopt, token);
    else if (kind == QLatin1String("focus"))
        co_await client->wishes().signal(companionID, QString::fromLatin1("focus_done"), std::nullopt, std::nullopt,
                                         token);
}

} // namespace

QCoro::Task<void> ActivityEndpoints::post(JSONValue event, QString companionID, NativeEventOutbox* outbox,
                                          CancellationToken token) const
{
    return postEvent(m_client, std::move(event), std::move(companionID), outbox, std::move(token));
}

QCoro::Task<void> ActivityEndpoints::flush(QString companionID, NativeEventOutbox* outbox,
                                           CancellationToken token) const
{
    return flushEvents(m_client, std::move(companionID), outbox, std::move(token));
}

} // namespace palvine
