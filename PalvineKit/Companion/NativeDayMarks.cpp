#include "PalvineKit/Companion/NativeDayMarks.h"

#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPointer>
#include <QUuid>

namespace palvine {

namespace {

QString dayText(const QDateTime& now)
{
    return now.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString keyOf(PalvineClient* client, const QString& userID, const QString& petID, const QString& kind,
              const QString& last)
{
    return QStringList{client->configuration().baseURL().toString(), userID, petID, kind, last}.join(QLatin1Char('/'));
}

// Minutes west of UTC, as life events carry them.
double westOffsetMinutes(const QDateTime& now)
{
    const int minutesEast = -now.offsetFromUtc() / 60; // whole minutes, as the service keeps them
    return double(minutesEast);
}

JSONValue eventBody(const QString& kind, const QDateTime& now, const QString& reactionKind, const QString& scene)
{
    JSONValue::Object body{
        {QStringLiteral("id"), JSONValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())},
        {QStringLiteral("kind"), JSONValue(kind)},
        {QStringLiteral("tzOffsetMinutes"), JSONValue(westOffsetMinutes(now))},
        {QStringLiteral("locale"), JSONValue(NativeCopy::locale())},
    };
    if (!reactionKind.isEmpty()) {
        body.insert(QStringLiteral("reactionKind"), JSONValue(reactionKind));
        body.insert(QStringLiteral("reactionScene"), JSONValue(scene));
    }
    return JSONValue(body);
}

QString eventsPath()
{
    return QStringLiteral("events");
}
QString discoverKind()
{
    return QStringLiteral("discover");
}
QString signalFor(const QString& kind)
{
    return kind == QLatin1String("touch_day") ? QStringLiteral("touch") : QStringLiteral("chat_sent");
}
QString postMethod()
{
    return QStringLiteral("POST");
}

} // namespace

NativeDayMarks::NativeDayMarks(Now now) : m_now(std::move(now)), m_marks(std::make_shared<Marks>()) {}

QDateTime NativeDayMarks::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void NativeDayMarks::reset()
{
    m_marks->done.clear();
    m_marks->pending.clear();
}

void NativeDayMarks::Marks::keepDone(const QString& key, const QString& today)
{
    // Past days' keys can never match again; today's marks and the discoveries stay remembered.
    if (done.size() > doneLimit) {
        for (auto it = done.begin(); it != done.end();) {
            const QStringList parts = it->split(QLatin1Char('/'));
            const QString kind = parts.value(parts.size() - 2);
            const bool dayKey = kind == QLatin1String("touch_day") || kind == QLatin1String("chat_day");
            if (dayKey && parts.last() != today)
                it = done.erase(it);
            else
                ++it;
        }
    }
    done.insert(key);
}

QCoro::Task<bool> NativeDayMarks::markDay(QString kind, PalvineClient* client, QString petID, bool counts)
{
    if (!counts)
        co_return true;
    if (kind != QLatin1String("touch_day") && kind != QLatin1String("chat_day"))
        co_return true;
    const QPointer<PalvineClient> guard(client);
    const std::shared_ptr<Marks> marks = m_marks;
    const QDateTime at = now();
    const std::optional<AuthUser> user = client->auth().user();
    if (!user)
        co_return true;
    const QString signal = signalFor(kind);
    bool signalled = true;
    try {
        co_await client->wishes().signal(petID, signal);
    } catch (...) {
        signalled = false;
    }
    if (!guard)
        co_return false;
    const QString today = dayText(at);
    const QString key = keyOf(client, user->id, petID, kind, today);
    if (marks->done.contains(key) || marks->pending.contains(key))
        co_return signalled;
    marks->pending.insert(key);
    bool posted = true;
    try {
        co_await client->life().request(petID, eventsPath(), postMethod(), eventBody(kind, at, QString(), QString()));
    } catch (...) {
        posted = false;
    }
    marks->pending.remove(key);
    if (!posted)
        co_return false;
    marks->keepDone(key, today);
    // The mark is saved; a failed wish signal does not undo that.
    co_return true;
}

QCoro::Task<bool> NativeDayMarks::markDiscovery(QString kind, QString scene, PalvineClient* client, QString petID,
                                                bool counts)
{
    if (!counts)
        co_return true;
    const std::shared_ptr<Marks> marks = m_marks;
    const QDateTime at = now();
    const std::optional<AuthUser> user = client->auth().user();
    if (!user)
        co_return true;
    const QString key = keyOf(client, user->id, petID, discoverKind(), kind);
    if (marks->done.contains(key) || marks->pending.contains(key))
        co_return true;
    marks->pending.insert(key);
    bool posted = true;
    try {
        co_await client->life().request(petID, eventsPath(), postMethod(), eventBody(discoverKind(), at, kind, scene));
    } catch (...) {
        posted = false;
    }
    marks->pending.remove(key);
    if (posted)
        marks->done.insert(key);
    co_return posted;
}

} // namespace palvine
