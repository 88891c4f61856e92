#include "PalvineTransport/Transport/Endpoints/MeetingEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

#include <QStringList>

#include <algorithm>

namespace palvine {

MeetingEndpoints PalvineClient::meeting()
{
    return MeetingEndpoints(*this);
}

namespace {

struct MeetingActionResult {
    std::optional<bool> first;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("first", &MeetingActionResult::first));
        return fields;
    }
};

// Minutes west of UTC, truncated toward zero (offsets are whole seconds, so the division truncates).
qint64 minutesWestOfUTC(const QDateTime& now)
{
    return -qint64(now.toLocalTime().offsetFromUtc()) / 60;
}

QByteArray encodeQueryPart(const QString& text)
{
    return QUrl::toPercentEncoding(text, "!$'()*,;:@/?");
}

QString meetingPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QStringLiteral("/meeting");
}

// The day's query in a fixed order, with the loaded kinds sorted.
QString dayQuery(const QSet<QString>& loaded, const QString& scene, const QDateTime& now)
{
    QStringList kinds(loaded.cbegin(), loaded.cend());
    std::sort(kinds.begin(), kinds.end()); // plain code-unit order
    const QList<std::pair<QString, QString>> items{
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tzOffsetMinutes"), QString::number(minutesWestOfUTC(now))},
        {QStringLiteral("scene"), scene},
        {QStringLiteral("loaded"), kinds.join(u',')},
    };
    QByteArrayList encoded;
    for (const auto& [name, value] : items)
        encoded.append(encodeQueryPart(name) + '=' + encodeQueryPart(value));
    return QString::fromLatin1(encoded.join('&'));
}

// The call is built outside the coroutine: g++ 12 mishandles braced class values inside them.
ServiceCall actionCall(const QString& companionID, const QString& operation, const std::optional<QString>& kind,
                       const std::optional<QString>& scene, const std::optional<QString>& surpriseID,
                       const QDateTime& now)
{
    const QString path = meetingPath(companionID);
    JSONValue::Object body{
        {QStringLiteral("operation"), JSONValue(operation)},
        // A new identifier every call: a repeated call is a new action for the service.
        {QStringLiteral("id"), JSONValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())},
        {QStringLiteral("locale"), JSONValue(NativeCopy::locale())},
        {QStringLiteral("tzOffsetMinutes"), JSONValue(minutesWestOfUTC(now))},
    };
    if (kind)
        body.insert(QStringLiteral("kind"), JSONValue(*kind));
    if (scene)
        body.insert(QStringLiteral("scene"), JSONValue(*scene));
    if (surpriseID)
        body.insert(QStringLiteral("surpriseId"), JSONValue(*surpriseID));
    return ServiceCall{path, QStringLiteral("POST"), JSONValue(body).data()};
}

QCoro::Task<NativeMeetingDay> fetchDay(QPointer<PalvineClient> client, QString companionID, QString scene,
                                       QSet<QString> loaded, CancellationToken token)
{
    const QString path = meetingPath(companionID);
    ensureAlive(client);
    const QUuid epoch = client->localEpoch();
    const auto auth = client->authSession();
    const auto snapshots = client->snapshots();
    ServiceRequest built = co_await client->authorizedRequest(path, QStringLiteral("GET"));
    ensureAlive(client);

    QUrl url = built.request.url();
    url.setQuery(dayQuery(loaded, scene, client->clock()->wallNow()), QUrl::StrictMode);
    built.request.setUrl(url);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    const HttpReply reply =
        co_await client->session().data(built.request, built.method, {}, PalvineClient::maximumAnswerBytes, token);
    ensureAlive(client);
    if (reply.status != 200)
        throw PalvineError::invalidResponse();
    NativeMeetingDay day = coding::decode<NativeMeetingDay>(reply.body, coding::wire);

    // The raw answer is kept only for the account and the sign-in the request was made for.
    const std::optional<QString> account = client->localAccount();
    if (!account || !snapshots || epoch != client->localEpoch())
        co_return day;
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != *account)
        co_return day;
    const QByteArray authorization = built.authorization();
    const std::optional<QString> stored = co_await auth->store().load();
    ensureAlive(client);
    if (!BearerCredential::isHeaderOf(stored, authorization) || epoch != client->localEpoch())
        co_return day;
    co_await snapshots->save(reply.body, client->cached().meetingKey(companionID, scene), *account);
    co_return day;
}

QCoro::Task<std::optional<bool>> postMeetingAction(QPointer<PalvineClient> client, QString companionID,
                                                   QString operation, std::optional<QString> kind,
                                                   std::optional<QString> scene, std::optional<QString> surpriseID,
                                                   CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = actionCall(companionID, operation, kind, scene, surpriseID, client->clock()->wallNow());
    const MeetingActionResult result = co_await client->send<MeetingActionResult>(std::move(call), std::move(token));
    co_return result.first;
}

} // namespace

QCoro::Task<NativeMeetingDay> MeetingEndpoints::day(QString companionID, QString scene, QSet<QString> loaded,
                                                    CancellationToken token) const
{
    return fetchDay(m_client, std::move(companionID), std::move(scene), std::move(loaded), std::move(token));
}

QCoro::Task<std::optional<bool>> MeetingEndpoints::postAction(QString companionID, QString operation,
                                                              std::optional<QString> kind, std::optional<QString> scene,
                                                              std::optional<QString> surpriseID,
                                                              CancellationToken token) const
{
    return postMeetingAction(m_client, std::move(companionID), std::move(operation), std::move(kind), std::move(scene),
                             std::move(surpriseID), std::move(token));
}

} // namespace palvine
