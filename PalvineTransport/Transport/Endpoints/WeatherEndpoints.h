#pragma once

#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "Platform/Async/CancellationToken.h"

#include <QLocale>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// Weather at the companion's place: the card and the forecast beside it, in the user's units. Got from
// `client.weather()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class WeatherEndpoints {
public:
    explicit WeatherEndpoints(PalvineClient& client) : m_client(&client) {}

    // The weather card with its forecast; none when the service has no card. `offsetMinutes` is east of UTC.
    QCoro::Task<std::optional<ChatWeatherCard>> fetch(QString companionID, int offsetMinutes, QString language,
                                                      QLocale locale = QLocale(), CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
