// The wish of the day: decides on the device whether a signal fulfils the companion's open wish,
// reports the fulfilment once as a life event, reads the today page again and announces it.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Rooms/NativeWishRule.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/NotificationCenter.h"

#include <QLocale>
#include <QSet>

#include <coroutine>

namespace palvine {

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

} // namespace

struct PalvineClient::WishState {
    QMap<QString, JSONValue> snapshots;
    QSet<QString> pending;
    // Each waiter's frame holds this state, so a waiter is always resumed by the run that holds its key.
    QMap<QString, QList<std::coroutine_handle<>>> waiters;
    QMap<QString, QString> eventIDs;
    QMap<QString, bool> receipts;

    // Suspends the caller until the run that holds `key` ends.
    struct Wait {
        WishState* state;
        QString key;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { state->waiters[key].append(waiting); }
        void await_resume() const noexcept {}
    };

    void finishRun(const QString& key)
    {
        pending.remove(key);
        const QList<std::coroutine_handle<>> taken = waiters.take(key);
        for (const std::coroutine_handle<> waiting : taken)
            waiting.resume();
    }
};

std::shared_ptr<PalvineClient::WishState> PalvineClient::wishState()
{
    if (!m_wishes)
        m_wishes = std::make_shared<WishState>();
    return m_wishes;
}

void PalvineClient::forgetWishes(std::optional<QString> keyPrefix)
{
    const auto state = wishState();
    if (!keyPrefix) {
        state->snapshots.clear();
        state->eventIDs.clear();
        state->receipts.clear();
        return;
    }
    const auto drop = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();)
            it = it.key().startsWith(*keyPrefix) ? map.erase(it) : std::next(it);
    };
    drop(state->snapshots);
    drop(state->eventIDs);
    drop(state->receipts);
}

QCoro::Task<void> PalvineClient::wishSignal(QString petID, QString signal, std::optional<QString> game,
                                            std::optional<QString> scene, CancellationToken cancel)
{
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const auto state = wishState();

    const std::optional<AuthUser> user = auth->user();
    if (!user)
        throw PalvineError::unauthenticated();
    const QString userID = user->id;
    const std::optional<QString> token = co_await auth->store().load();
    if (!token)
        throw PalvineError::unauthenticated();
    ensureAlive(self);

    const QDateTime now = m_clock->wallNow();
    const qint64 tzOffset = westOffsetMinutes(now);
    const QString key = userID + u'/' + petID + u'/' + dayStartText(now);

    if (state->pending.contains(key)) {
        // A named awaiter: g++ 12 may destroy a temporary one twice after resuming.
        WishState::Wait wait{state.get(), key};
        co_await wait;
        cancel.checkCancelled();
        const std::optional<QString> again = co_await auth->store().load();
        if (!self || !again || *again != *token)
            throw CancellationError();
        co_await self->wishSignal(petID, signal, game, scene, cancel);
        co_return;
    }

    state->pending.insert(key);
    try {
        co_await self->runWish(petID, signal, game, scene, key, tzOffset, *token, userID, cancel);
    } catch (...) {
        state->finishRun(key);
        throw;
    }
    state->finishRun(key);
}

QCoro::Task<void> PalvineClient::runWish(QString petID, QString signal, std::optional<QString> game,
                                         std::optional<QString> scene, QString key, qint64 tzOffset, QString token,
                                         QString userID, CancellationToken cancel)
{
    const QPointer<PalvineClient> self(this);
    const auto state = wishState();

    if (const auto receipt = state->receipts.constFind(key); receipt != state->receipts.cend()) {
        if (!*receipt)
            co_await receiveWish(petID, key, tzOffset, token, userID, cancel);
        co_return;
    }

    JSONValue wish;
    if (const auto known = state->snapshots.constFind(key); known != state->snapshots.cend()) {
        wish = *known;
    } else {
        const JSONValue page = co_await todayPage(petID, tzOffset, cancel);
        ensureAlive(self);
        co_await checkWishIdentity(token, userID);
        if (state->snapshots.size() >= snapshotLimit) {
            state->snapshots.clear();
            state->receipts.clear();
        }
        wish = page["wish"];
        state->snapshots.insert(key, wish);
    }

    const std::optional<JSONValue> completion = NativeWishRule::completion(wish, signal, game, scene);
    if (!completion)
        co_return;

    QString eventID = state->eventIDs.value(key);
    if (eventID.isEmpty())
        eventID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    state->eventIDs.insert(key, eventID);
    const JSONValue body = completion->setting(QStringLiteral("id"), JSONValue(eventID))
                               .setting(QStringLiteral("locale"), JSONValue(NativeCopy::locale()))
                               .setting(QStringLiteral("tzOffset"), JSONValue(tzOffset));
    co_await lifeRequest(petID, QStringLiteral("events"), QStringLiteral("POST"), body, {}, cancel);
    ensureAlive(self);
    co_await checkWishIdentity(token, userID);
    ensureAlive(self);
    state->receipts.insert(key, false);
    state->eventIDs.remove(key);
    co_await receiveWish(petID, key, tzOffset, token, userID, cancel);
}

QCoro::Task<void> PalvineClient::receiveWish(QString petID, QString key, qint64 tzOffset, QString token, QString userID,
                                             CancellationToken cancel)
{
    const QPointer<PalvineClient> self(this);
    const auto state = wishState();
    const JSONValue page = co_await todayPage(petID, tzOffset, cancel);
    ensureAlive(self);
    co_await checkWishIdentity(token, userID);
    state->snapshots.insert(key, page["wish"]);
    state->receipts.insert(key, true);
    NotificationCenter::shared().post(
        QStringLiteral("Palvine.wish.received"),
        {{QStringLiteral("object"), petID}, {QStringLiteral("today"), page.qt().toVariant()}});
}

QCoro::Task<JSONValue> PalvineClient::todayPage(QString petID, qint64 tzOffset, CancellationToken cancel)
{
    const QPointer<PalvineClient> self(this);
    const QMap<QString, QString> query{{QStringLiteral("tzOffset"), QString::number(tzOffset)},
                                       {QStringLiteral("locale"), NativeCopy::locale()}};
    const JSONValue page =
        co_await lifeRequest(petID, QStringLiteral("today"), QStringLiteral("GET"), {}, query, cancel);
    ensureAlive(self);
    co_return page;
}

QCoro::Task<void> PalvineClient::checkWishIdentity(QString token, QString userID)
{
    const QPointer<PalvineClient> self(this);
    const auto auth = m_auth;
    const std::optional<QString> stored = co_await auth->store().load();
    if (!self || !stored || *stored != token)
        throw CancellationError();
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != userID)
        throw CancellationError();
}

} // namespace palvine
