#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace palvine {

class PalvineClient;

// The person's choice of product-update e-mails and plan notices as the service last confirmed it.
// One request at a time; nothing changes on the device ahead of the service's answer.
class NativeUpdatesEmailSession : public QObject {
    Q_OBJECT
public:
    explicit NativeUpdatesEmailSession(PalvineClient* client, QObject* parent = nullptr);

    const std::optional<bool>& subscribed() const { return m_subscribed; }
    const std::optional<bool>& planNotices() const { return m_planNotices; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // Forgets the confirmed values (another account).
    void forget();

    // Without a value it reads both settings; with one it writes the plan notices or the update
    // e-mails, as `planNotices` says.
    QCoro::Task<void> sync(std::optional<bool> value, bool planNotices);

signals:
    void changed();

private:
    PalvineClient* m_client;
    std::optional<bool> m_subscribed;
    std::optional<bool> m_planNotices;
    bool m_busy = false;
    std::optional<QString> m_error;
};

} // namespace palvine
