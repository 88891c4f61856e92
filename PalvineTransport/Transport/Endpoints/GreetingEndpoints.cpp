#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

GreetingEndpoints PalvineClient::greeting()
{
    return GreetingEndpoints(*this);
}

namespace {

QString greetingPath(const QString& companionID)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) + QStringLiteral("/greeting");
}

QString defaultGreetingID(const QString& companionID)
{
    return QStringLiteral("firstgreeting:") + companionID;
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall fetchCall(const QString& companionID, const QDateTime& now)
{
    QMap<QString, QString> query{
        {QStringLiteral("first"), QStringLiteral("1")},
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tz"), QString::number(RequestChecks::utcOffsetMinutes(now))},
    };
    return ServiceCall{greetingPath(companionID), QStringLiteral("GET"), std::nullopt, std::move(query)};
}

ServiceCall postCall(const QString& companionID, const NativeGreeting& greeting, const QDateTime& now)
{
    const JSONValue body = greeting.receipt
                               ? JSONValue(JSONValue::Object{{QStringLiteral("receipt"), JSONValue(*greeting.receipt)}})
                               : JSONValue(JSONValue::Object{{QStringLiteral("fallback"), JSONValue(true)}});
    QMap<QString, QString> query{
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tz"), QString::number(RequestChecks::utcOffsetMinutes(now))},
    };
    return ServiceCall{greetingPath(companionID), QStringLiteral("POST"), body.data(), std::move(query)};
}

QCoro::Task<NativeGreeting> fetchGreeting(QPointer<PalvineClient> client, QString companionID, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = fetchCall(companionID, client->clock()->wallNow());
    co_return co_await client->send<NativeGreeting>(std::move(call), std::move(token));
}

QCoro::Task<NativeGreeting> postGreeting(QPointer<PalvineClient> client, QString companionID, NativeGreeting greeting,
                                         CancellationToken token)
{
    // A line without a receipt was made here: nothing to hand back to the service.
    if (greeting.say && !greeting.say->isEmpty() && !greeting.receipt)
        co_return NativeGreeting{greeting.say, std::nullopt,
                                 greeting.messageId.value_or(defaultGreetingID(companionID))};

    ensureAlive(client);
    ServiceCall call = postCall(companionID, greeting, client->clock()->wallNow());
    const NativeGreeting reply = co_await client->send<NativeGreeting>(std::move(call), std::move(token));
    co_return NativeGreeting{reply.say, std::nullopt, reply.messageId.value_or(defaultGreetingID(companionID))};
}

} // namespace

QCoro::Task<NativeGreeting> GreetingEndpoints::fetch(QString companionID, CancellationToken token) const
{
    return fetchGreeting(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<NativeGreeting> GreetingEndpoints::post(QString companionID, NativeGreeting greeting,
                                                    CancellationToken token) const
{
    return postGreeting(m_client, std::move(companionID), std::move(greeting), std::move(token));
}

} // namespace palvine
