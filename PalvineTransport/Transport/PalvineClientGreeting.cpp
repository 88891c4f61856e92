// Greetings: read the line the service prepared for a companion and post it back.
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"

namespace palvine {

namespace {

QString greetingPath(const QString& companionID)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) + QStringLiteral("/greeting");
}

QString defaultGreetingID(const QString& companionID)
{
    return QStringLiteral("firstgreeting:") + companionID;
}

} // namespace

QCoro::Task<NativeGreeting> PalvineClient::fetchGreeting(QString companionID, CancellationToken token)
{
    const QString path = greetingPath(companionID);
    const QMap<QString, QString> query{
        {QStringLiteral("first"), QStringLiteral("1")},
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tz"), QString::number(RequestChecks::utcOffsetMinutes(m_clock->wallNow()))},
    };
    co_return co_await send<NativeGreeting>(path, QStringLiteral("GET"), {}, query, {}, std::move(token));
}

QCoro::Task<NativeGreeting> PalvineClient::postGreeting(QString companionID, NativeGreeting greeting,
                                                        CancellationToken token)
{
    // A line without a receipt was made here: nothing to hand back to the service.
    if (greeting.say && !greeting.say->isEmpty() && !greeting.receipt)
        co_return NativeGreeting{greeting.say, std::nullopt,
                                 greeting.messageId.value_or(defaultGreetingID(companionID))};

    const QString path = greetingPath(companionID);
    const JSONValue body = greeting.receipt
                               ? JSONValue(JSONValue::Object{{QStringLiteral("receipt"), JSONValue(*greeting.receipt)}})
                               : JSONValue(JSONValue::Object{{QStringLiteral("fallback"), JSONValue(true)}});
    const QMap<QString, QString> query{
        {QStringLiteral("locale"), NativeCopy::locale()},
        {QStringLiteral("tz"), QString::number(RequestChecks::utcOffsetMinutes(m_clock->wallNow()))},
    };
    const NativeGreeting reply =
        co_await send<NativeGreeting>(path, QStringLiteral("POST"), body.data(), query, {}, std::move(token));
    co_return NativeGreeting{reply.say, std::nullopt, reply.messageId.value_or(defaultGreetingID(companionID))};
}

} // namespace palvine
