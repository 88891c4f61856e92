#pragma once

#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "Platform/Async/CancellationToken.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>
#include <optional>

namespace palvine {

class PalvineClient;

// A companion's weather card as the room shows it: loaded on demand, kept across failures.
class NativeWeatherSession : public QObject {
    Q_OBJECT
public:
    NativeWeatherSession(PalvineClient* client, QString petID, QObject* parent = nullptr);

    const std::optional<ChatWeatherCard>& card() const { return m_card; }
    bool busy() const { return m_busy; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& error() const { return m_error; }

    // Fetches the card with the current zone's offset and language; returns at once while a load
    // runs. Never throws: a failure keeps the card and sets `error`; cancellation changes nothing but
    // `busy`.
    QCoro::Task<void> load(CancellationToken token = {});

signals:
    void changed();

private:
    void setBusy(bool busy);

    QPointer<PalvineClient> m_client;
    QString m_petID;
    std::optional<ChatWeatherCard> m_card;
    bool m_busy = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
};

} // namespace palvine
