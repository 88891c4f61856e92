#include "PalvineTransport/Transport/Endpoints/PropsEndpoints.h"

#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

namespace {

QMap<QString, QString> propsQuery(qint64 tzOffsetMinutes, const QString& locale)
{
    return {{QStringLiteral("tzOffsetMinutes"), QString::number(tzOffsetMinutes)}, {QStringLiteral("locale"), locale}};
}

QMap<QString, QString> localeQuery(const QString& locale)
{
    return {{QStringLiteral("locale"), locale}};
}

QCoro::Task<JSONValue> fetchProps(QPointer<PalvineClient> client, QString companionID, qint64 tzOffsetMinutes,
                                  QString locale, CancellationToken token)
{
    ensureAlive(client);
    const QMap<QString, QString> query = propsQuery(tzOffsetMinutes, locale);
    co_return co_await client->life().request(companionID, QString::fromLatin1("props"), QString::fromLatin1("GET"),
                                              std::nullopt, query, std::move(token));
}

QCoro::Task<void> sendEvent(QPointer<PalvineClient> client, QString companionID, JSONValue event, QString locale,
                            CancellationToken token)
{
    ensureAlive(client);
    const std::optional<JSONValue> body = event;
    const QMap<QString, QString> query = localeQuery(locale);
    co_await client->life().request(companionID, QString::fromLatin1("events"), QString::fromLatin1("POST"), body,
                                    query, std::move(token));
}

} // namespace

QCoro::Task<JSONValue> PropsEndpoints::props(QString companionID, qint64 tzOffsetMinutes, QString locale,
                                             CancellationToken token) const
{
    return fetchProps(m_client, std::move(companionID), tzOffsetMinutes, std::move(locale), std::move(token));
}

QCoro::Task<void> PropsEndpoints::postEvent(QString companionID, JSONValue event, QString locale,
                                            CancellationToken token) const
{
    return sendEvent(m_client, std::move(companionID), std::move(event), std::move(locale), std::move(token));
}

} // namespace palvine
