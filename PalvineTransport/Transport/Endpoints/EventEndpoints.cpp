#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"

#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

EventEndpoints PalvineClient::events()
{
    return EventEndpoints(*this);
}

namespace {

QString eventsPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QStringLiteral("/events");
}

QString eventPath(const QString& companionID, const QString& eventID)
{
    return eventsPath(companionID) + u'/' + PalvineClient::pathSegment(eventID);
}

QMap<QString, QString> historyQuery(bool history)
{
    if (!history)
        return {};
    return {{QStringLiteral("history"), QStringLiteral("1")}};
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall summaryCall(const QString& companionID, bool history)
{
    return ServiceCall{eventsPath(companionID), QStringLiteral("GET"), std::nullopt, historyQuery(history)};
}

ServiceCall detailCall(const QString& companionID, const QString& eventID, bool history)
{
    return ServiceCall{eventPath(companionID, eventID), QStringLiteral("GET"), std::nullopt, historyQuery(history)};
}

ServiceCall markReadCall(const QString& companionID, const QString& eventID)
{
    return ServiceCall{eventPath(companionID, eventID) + QStringLiteral("/read"), QStringLiteral("POST"),
                       QByteArrayLiteral("{}")};
}

// The calls run as free coroutines over a weak client: the group object may be a temporary. Each builds
// its call inside, so an unusable identifier fails the awaited call rather than the caller.
QCoro::Task<NativeEventSummary> fetchSummary(QPointer<PalvineClient> client, QString companionID, bool history,
                                             CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = summaryCall(companionID, history);
    co_return co_await client->send<NativeEventSummary>(std::move(call), std::move(token));
}

QCoro::Task<NativeEventDetail> fetchDetail(QPointer<PalvineClient> client, QString companionID, QString eventID,
                                           bool history, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = detailCall(companionID, eventID, history);
    co_return co_await client->send<NativeEventDetail>(std::move(call), std::move(token));
}

QCoro::Task<void> markEventRead(QPointer<PalvineClient> client, QString companionID, QString eventID,
                                CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = markReadCall(companionID, eventID);
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

} // namespace

QCoro::Task<NativeEventSummary> EventEndpoints::summary(QString companionID, bool history,
                                                        CancellationToken token) const
{
    return fetchSummary(m_client, std::move(companionID), history, std::move(token));
}

QCoro::Task<NativeEventDetail> EventEndpoints::detail(QString companionID, QString eventID, bool history,
                                                      CancellationToken token) const
{
    return fetchDetail(m_client, std::move(companionID), std::move(eventID), history, std::move(token));
}

QCoro::Task<void> EventEndpoints::markRead(QString companionID, QString eventID, CancellationToken token) const
{
    return markEventRead(m_client, std::move(companionID), std::move(eventID), std::move(token));
}

} // namespace palvine
