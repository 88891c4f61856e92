#include "PalvineKit/Weather/NativeWeatherSession.h"

#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/WeatherEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QDateTime>

namespace palvine {

NativeWeatherSession::NativeWeatherSession(PalvineClient* client, QString petID, QObject* parent)
    : QObject(parent), m_client(client), m_petID(std::move(petID))
{
}

void NativeWeatherSession::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

QCoro::Task<void> NativeWeatherSession::load(CancellationToken token)
{
    if (m_busy)
        co_return;
    setBusy(true);
    QPointer<NativeWeatherSession> self(this);
    std::exception_ptr failure;
    std::optional<ChatWeatherCard> card;
    try {
        if (!m_client)
            throw CancellationError();
        const int offsetMinutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
        card =
            co_await m_client->weather().fetch(m_petID, offsetMinutes, NativeCopy::locale(), QLocale::system(), token);
        ensureAlive(self);
        if (token.isCancelled())
            throw CancellationError();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_card = std::move(card);
        m_loaded = true;
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = nativeErrorNotice(failure);
    }
    setBusy(false);
}

} // namespace palvine
