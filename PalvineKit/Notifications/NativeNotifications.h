#pragma once

#include "PalvineModels/Core/NativeBuildCapabilities.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace palvine {

class PalvineClient;

// The application's one object for notification permission, push registration and tapped service
// notices. Push delivery is unavailable on this desktop, so every push path ends where the system
// says push is not possible: nothing is registered and turning push on reports "d.pushUnavailable".
class NativeNotifications : public QObject {
    Q_OBJECT
public:
    static NativeNotifications& shared();
    explicit NativeNotifications(QObject* parent = nullptr);

    bool authorized() const { return m_authorized; }
    bool registered() const { return m_registered; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<std::pair<QString, QString>>& pendingNotice() const { return m_pendingNotice; }

    // Installed by the main window: opens the companion (first) at the event (second).
    std::function<void(QString pet, QString event)> openEvent;

    void start();
    QCoro::Task<void> configure(PalvineClient* client);
    QCoro::Task<void> enable(PalvineClient* client);
    QCoro::Task<void> disable();
    QCoro::Task<void> signOut();
    void didFailToRegister();
    void open(const QString& pet, const QString& notice);

    // 1 to 128 bytes, each an ASCII letter, a digit, "-" or "_".
    static bool isID(const QString& text);

signals:
    void changed();

private:
    bool pushPossible() const;
    void setError(std::optional<QString> error);

    bool m_authorized = false;
    bool m_registered = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QString> m_owner;
    std::optional<std::pair<QString, QString>> m_pendingNotice;
};

} // namespace palvine
