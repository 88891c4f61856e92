#include "PalvineTransport/Transport/Endpoints/WeatherEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

WeatherEndpoints PalvineClient::weather()
{
    return WeatherEndpoints(*this);
}

namespace {

constexpr int offsetLimitMinutes = 840;
constexpr qsizetype hourLimit = 24;
constexpr qsizetype dayLimit = 7;

// Qt writes a 12-hour clock as a format with an AM/PM marker.
bool usesTwelveHourClock(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    return format.contains(u'a') || format.contains(u'A');
}

// The call is built outside the coroutine: g++ 12 mishandles braced class values inside them.
ServiceCall weatherCall(const QString& companionID, int offsetMinutes, const QString& language, const QLocale& locale)
{
    if (!RequestChecks::isIdentifier(companionID, true) || offsetMinutes < -offsetLimitMinutes ||
        offsetMinutes > offsetLimitMinutes || !NativeCopy::supportedLanguages().contains(language))
        throw PalvineError::invalidResponse();

    QMap<QString, QString> query{
        {QStringLiteral("tz"), QString::number(offsetMinutes)},
        {QStringLiteral("locale"), language},
        {QStringLiteral("unit"),
         locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("f") : QStringLiteral("c")},
        {QStringLiteral("hour12"), usesTwelveHourClock(locale) ? QStringLiteral("true") : QStringLiteral("false")},
    };
    return ServiceCall{QStringLiteral("api/companions/") + companionID + QStringLiteral("/weather"),
                       QStringLiteral("GET"), std::nullopt, std::move(query)};
}

QCoro::Task<std::optional<ChatWeatherCard>> fetchWeather(QPointer<PalvineClient> client, QString companionID,
                                                         int offsetMinutes, QString language, QLocale locale,
                                                         CancellationToken token)
{
    ServiceCall call = weatherCall(companionID, offsetMinutes, language, locale);
    ensureAlive(client);
    const auto auth = client->authSession();
    const std::optional<QString> before = co_await auth->store().load();
    ensureAlive(client);
    const JSONValue answer = co_await client->send<JSONValue>(std::move(call), token);
    token.checkCancelled();
    if (!before)
        throw CancellationError();
    const std::optional<QString> after = co_await auth->store().load();
    if (!after || *after != *before)
        throw CancellationError(); // an answer for a previous sign-in

    const JSONValue card = answer["card"];
    if (card.isNull())
        co_return std::nullopt;
    ChatWeatherCard weather = coding::decode<ChatWeatherCard>(card, coding::wire);
    // The forecast's members sit beside "card" at the top level; any inside the card are not read.
    WeatherForecast forecast = coding::decode<WeatherForecast>(answer, coding::wire);
    weather.forecast = std::move(forecast);

    const bool unitKnown = weather.unit == QLatin1String("C") || weather.unit == QLatin1String("F");
    const bool hoursFit =
        weather.hours.size() <= hourLimit && (!weather.forecast->hours || weather.forecast->hours->size() <= hourLimit);
    const bool daysFit = !weather.forecast->days || weather.forecast->days->size() <= dayLimit;
    if (!unitKnown || !hoursFit || !daysFit)
        throw PalvineError::invalidResponse();
    co_return std::move(weather);
}

} // namespace

QCoro::Task<std::optional<ChatWeatherCard>> WeatherEndpoints::fetch(QString companionID, int offsetMinutes,
                                                                    QString language, QLocale locale,
                                                                    CancellationToken token) const
{
    return fetchWeather(m_client, std::move(companionID), offsetMinutes, std::move(language), std::move(locale),
                        std::move(token));
}

} // namespace palvine
