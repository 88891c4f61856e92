// The meeting day of a companion: reading the day's surprises and reporting what the user did.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Meeting/NativeMeetingDay.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/BearerCredential.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QStringList>

#include <algorithm>

namespace palvine {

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

} // namespace

QCoro::Task<NativeMeetingDay> PalvineClient::meetingDay(QString companionID, QString scene, QSet<QString> loaded,
                                                        CancellationToken token)
{
    const QString path =
        QStringLiteral("api/native/v1/companions/") + pathSegment(companionID) + QStringLiteral("/meeting");
    const QPointer<PalvineClient> self(this);
    const QUuid epoch = m_localEpoch;
    const auto auth = m_auth;
    const auto snapshots = m_snapshots;
    ServiceRequest built = co_await authorizedRequest(path, QStringLiteral("GET"));
    ensureAlive(self);

    QStringList kinds(loaded.cbegin(), loaded.cend());
    std::sort(kinds.begin(), kinds.end()); // plain code-unit order
    const QList<std::pair<QString, QString>> items{
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tzOffsetMinutes"), QString::number(minutesWestOfUTC(m_clock->wallNow()))},
        {QStringLiteral("scene"), scene},
        {QStringLiteral("loaded"), kinds.join(u',')},
    };
    QByteArrayList encoded;
    for (const auto& [name, value] : items)
        encoded.append(encodeQueryPart(name) + '=' + encodeQueryPart(value));
    QUrl url = built.request.url();
    url.setQuery(QString::fromLatin1(encoded.join('&')), QUrl::StrictMode);
    built.request.setUrl(url);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    const HttpReply reply = co_await m_session->data(built.request, built.method, {}, maximumAnswerBytes, token);
    ensureAlive(self);
    if (reply.status != 200)
        throw PalvineError::invalidResponse();
    NativeMeetingDay day = coding::decode<NativeMeetingDay>(reply.body, coding::wire);

    // The raw answer is kept only for the account and the sign-in the request was made for.
    const std::optional<QString> account = m_localAccount;
    if (!account || !snapshots || epoch != m_localEpoch)
        co_return day;
    const std::optional<AuthUser> user = auth->user();
    if (!user || user->id != *account)
        co_return day;
    const QByteArray authorization = built.authorization();
    const std::optional<QString> stored = co_await auth->store().load();
    ensureAlive(self);
    if (!BearerCredential::isHeaderOf(stored, authorization) || epoch != m_localEpoch)
        co_return day;
    co_await snapshots->save(reply.body, meetingSnapshotKey(companionID, scene), *account);
    co_return day;
}

QCoro::Task<std::optional<bool>> PalvineClient::postMeetingAction(QString companionID, QString operation,
                                                                  std::optional<QString> kind,
                                                                  std::optional<QString> scene,
                                                                  std::optional<QString> surpriseID,
                                                                  CancellationToken token)
{
    const QString path =
        QStringLiteral("api/native/v1/companions/") + pathSegment(companionID) + QStringLiteral("/meeting");
    JSONValue::Object body{
        {QStringLiteral("operation"), JSONValue(operation)},
        // A new identifier every call: a repeated call is a new action for the service.
        {QStringLiteral("id"), JSONValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())},
        {QStringLiteral("locale"), JSONValue(NativeCopy::locale())},
        {QStringLiteral("tzOffsetMinutes"), JSONValue(minutesWestOfUTC(m_clock->wallNow()))},
    };
    if (kind)
        body.insert(QStringLiteral("kind"), JSONValue(*kind));
    if (scene)
        body.insert(QStringLiteral("scene"), JSONValue(*scene));
    if (surpriseID)
        body.insert(QStringLiteral("surpriseId"), JSONValue(*surpriseID));
    const MeetingActionResult result = co_await send<MeetingActionResult>(
        path, QStringLiteral("POST"), JSONValue(body).data(), {}, {}, std::move(token));
    co_return result.first;
}

} // namespace palvine
