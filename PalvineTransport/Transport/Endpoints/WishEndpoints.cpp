#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Rooms/NativeWishRule.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "PalvineTransport/Transport/WishMemory.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/NotificationCenter.h"

#include <QLocale>

namespace palvine {

WishEndpoints PalvineClient::wishes()
{
    return WishEndpoints(*this);
}

namespace {

constexpr qsizetype snapshotLimit = 65;

// Minutes west of UTC: the wish requests count the other way round from the rest of the service.
qint64 westOffsetMinutes(const QDateTime& now)
{
    return -qint64(RequestChecks::utcOffsetMinutes(now));
}

// The start of the local day as seconds since 1970, written with at least one decimal ("1700000000.0").
QString dayStartText(const QDateTime& now)
{
    const double seconds = double(now.toLocalTime().date().startOfDay().toMSecsSinceEpoch()) / 1000.0;
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QMap<QString, QString> todayQuery(qint64 tzOffset)
{
    return {{QStringLiteral("tzOffset"), QString::number(tzOffset)}, {QStringLiteral("locale"), NativeCopy::locale()}};
}

QCoro::Task<JSONValue> todayPage(QPointer<PalvineClient> client, QString petID, qint64 tzOffset,
                                 CancellationToken cancel)
{
    ensureAlive(client);
    const QMap<QString, QString> query = todayQuery(tzOffset);
    const JSONValue page =
        co_await client->life().request(petID, QStringLiteral("today"), QStringLiteral("GET"), {}, query, cancel);
    ensureAlive(client);
    co_return page;
}

QCoro::Task<void> checkWishIdentity(QPointer<PalvineClient> client, QString token, QString userID)
{
    ensureAlive(client);
    const auto auth = client->authSession();
    const std::optional<QString> stored = co_await auth->store().load();
    if (!client || !stored || *stored != token)
        throw CancellationError();
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != userID)
        throw CancellationError();
}

QCoro::Task<void> receiveWish(QPointer<PalvineClient> client, QString petID, QString key, qint64 tzOffset,
                              QString token, QString userID, CancellationToken cancel)
{
    ensureAlive(client);
    const auto memory = client->wishMemory();
    const JSONValue page = co_await todayPage(client, petID, tzOffset, cancel);
    ensureAlive(client);
    co_await checkWishIdentity(client, token, userID);
    memory->snapshots.insert(key, page["wish"]);
    memory->receipts.insert(key, true);
    NotificationCenter::shared().post(
        QStringLiteral("Palvine.wish.received"),
        {{QStringLiteral("object"), petID}, {QStringLiteral("today"), page.qt().toVariant()}});
}

QCoro::Task<void> runWish(QPointer<PalvineClient> client, QString petID, QString signal, std::optional<QString> game,
                          std::optional<QString> scene, QString key, qint64 tzOffset, QString token, QString userID,
                          CancellationToken cancel)
{
    ensureAlive(client);
    const auto memory = client->wishMemory();

    if (const auto receipt = memory->receipts.constFind(key); receipt != memory->receipts.cend()) {
        if (!*receipt)
            co_await receiveWish(client, petID, key, tzOffset, token, userID, cancel);
        co_return;
    }

    JSONValue wish;
    if (const auto known = memory->snapshots.constFind(key); known != memory->snapshots.cend()) {
        wish = *known;
    } else {
        const JSONValue page = co_await todayPage(client, petID, tzOffset, cancel);
        ensureAlive(client);
        co_await checkWishIdentity(client, token, userID);
        if (memory->snapshots.size() >= snapshotLimit) {
            memory->snapshots.clear();
            memory->receipts.clear();
        }
        wish = page["wish"];
        memory->snapshots.insert(key, wish);
    }

    const std::optional<JSONValue> completion = NativeWishRule::completion(wish, signal, game, scene);
    if (!completion)
        co_return;

    QString eventID = memory->eventIDs.value(key);
    if (eventID.isEmpty())
        eventID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    memory->eventIDs.insert(key, eventID);
    const JSONValue body = completion->setting(QStringLiteral("id"), JSONValue(eventID))
                               .setting(QStringLiteral("locale"), JSONValue(NativeCopy::locale()))
                               .setting(QStringLiteral("tzOffset"), JSONValue(tzOffset));
    ensureAlive(client);
    co_await client->life().request(petID, QStringLiteral("events"), QStringLiteral("POST"), body, {}, cancel);
    ensureAlive(client);
    co_await checkWishIdentity(client, token, userID);
    ensureAlive(client);
    memory->receipts.insert(key, false);
    memory->eventIDs.remove(key);
    co_await receiveWish(client, petID, key, tzOffset, token, userID, cancel);
}

QCoro::Task<void> wishSignal(QPointer<PalvineClient> client, QString petID, QString signal, std::optional<QString> game,
                             std::optional<QString> scene, CancellationToken cancel)
{
    ensureAlive(client);
    const auto auth = client->authSession();
    const auto memory = client->wishMemory();

    const std::optional<AuthUser> user = auth->user();
    if (!user)
        throw PalvineError::unauthenticated();
    const QString userID = user->id;
    const std::optional<QString> token = co_await auth->store().load();
    if (!token)
        throw PalvineError::unauthenticated();
    ensureAlive(client);

    const QDateTime now = client->clock()->wallNow();
    const qint64 tzOffset = westOffsetMinutes(now);
    const QString key = userID + u'/' + petID + u'/' + dayStartText(now);

    if (memory->pending.contains(key)) {
        // A named awaiter: g++ 12 may destroy a temporary one twice after resuming.
        WishMemory::Wait wait{memory.get(), key};
        co_await wait;
        cancel.checkCancelled();
        const std::optional<QString> again = co_await auth->store().load();
        if (!client || !again || *again != *token)
            throw CancellationError();
        co_await wishSignal(client, petID, signal, game, scene, cancel);
        co_return;
    }

    memory->pending.insert(key);
    try {
        co_await runWish(client, petID, signal, game, scene, key, tzOffset, *token, userID, cancel);
    } catch (...) {
        memory->finishRun(key);
        throw;
    }
    memory->finishRun(key);
}

} // namespace

QCoro::Task<void> WishEndpoints::signal(QString petID, QString signal, std::optional<QString> game,
                                        std::optional<QString> scene, CancellationToken token) const
{
    return wishSignal(m_client, std::move(petID), std::move(signal), std::move(game), std::move(scene),
                      std::move(token));
}

void WishEndpoints::forget(std::optional<QString> keyPrefix) const
{
    if (m_client)
        m_client->wishMemory()->forget(keyPrefix);
}

} // namespace palvine
