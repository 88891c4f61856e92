#include "PalvineTransport/Transport/Endpoints/TodayEndpoints.h"

#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

namespace {

QMap<QString, QString> dayQuery(qint64 tzOffsetMinutes, const QString& locale)
{
    return {{QStringLiteral("tzOffsetMinutes"), QString::number(tzOffsetMinutes)}, {QStringLiteral("locale"), locale}};
}

QCoro::Task<JSONValue> fetchDay(QPointer<PalvineClient> client, QString path, QString companionID,
                                qint64 tzOffsetMinutes, QString locale, CancellationToken token)
{
    ensureAlive(client);
    const QMap<QString, QString> query = dayQuery(tzOffsetMinutes, locale);
    co_return co_await client->life().request(companionID, path, QString::fromLatin1("GET"), std::nullopt, query,
                                              std::move(token));
}

} // namespace

QCoro::Task<JSONValue> TodayEndpoints::today(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                             CancellationToken token) const
{
    return fetchDay(m_client, QStringLiteral("today"), std::move(companionID), tzOffsetMinutes, std::move(locale),
                    std::move(token));
}

QCoro::Task<JSONValue> TodayEndpoints::progress(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                                CancellationToken token) const
{
    return fetchDay(m_client, QStringLiteral("progress"), std::move(companionID), tzOffsetMinutes, std::move(locale),
                    std::move(token));
}

} // namespace palvine
