// A companion's events inbox: the summary, one event in detail, and marking an event read.
#include "PalvineModels/Events/NativeEvent.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

namespace {

QString eventsPath(const QString& companionID)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QStringLiteral("/events");
}

QMap<QString, QString> historyQuery(bool history)
{
    if (!history)
        return {};
    return {{QStringLiteral("history"), QStringLiteral("1")}};
}

} // namespace

QCoro::Task<NativeEventSummary> PalvineClient::fetchEvents(QString companionID, bool history, CancellationToken token)
{
    co_return co_await send<NativeEventSummary>(eventsPath(companionID), QStringLiteral("GET"), {},
                                                historyQuery(history), {}, std::move(token));
}

QCoro::Task<NativeEventDetail> PalvineClient::fetchEvent(QString companionID, QString eventID, bool history,
                                                         CancellationToken token)
{
    const QString path = eventsPath(companionID) + u'/' + pathSegment(eventID);
    co_return co_await send<NativeEventDetail>(path, QStringLiteral("GET"), {}, historyQuery(history), {},
                                               std::move(token));
}

QCoro::Task<void> PalvineClient::markEventRead(QString companionID, QString eventID, CancellationToken token)
{
    const QString path = eventsPath(companionID) + u'/' + pathSegment(eventID) + QStringLiteral("/read");
    co_await send<NoContent>(path, QStringLiteral("POST"), QByteArrayLiteral("{}"), {}, {}, std::move(token));
}

} // namespace palvine
