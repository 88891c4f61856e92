// Weather at the companion's place: the card and the forecast beside it, in the user's units.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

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

} // namespace

QCoro::Task<std::optional<ChatWeatherCard>> PalvineClient::fetchWeather(QString companionID, int offsetMinutes,
                                                                        QString language, QLocale locale,
                                                                        CancellationToken token)
{
    if (!RequestChecks::isIdentifier(companionID, true) || offsetMinutes < -offsetLimitMinutes ||
        offsetMinutes > offsetLimitMinutes || !NativeCopy::supportedLanguages().contains(language))
        throw PalvineError::invalidResponse();

    const QMap<QString, QString> query{
        {QStringLiteral("tz"), QString::number(offsetMinutes)},
        {QStringLiteral("locale"), language},
        {QStringLiteral("unit"),
         locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("f") : QStringLiteral("c")},
        {QStringLiteral("hour12"), usesTwelveHourClock(locale) ? QStringLiteral("true") : QStringLiteral("false")},
    };
    const QString path = QStringLiteral("api/companions/") + companionID + QStringLiteral("/weather");

    const auto auth = m_auth;
    const std::optional<QString> before = co_await auth->store().load();
    const JSONValue answer = co_await send<JSONValue>(path, QStringLiteral("GET"), {}, query, {}, token);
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

} // namespace palvine
