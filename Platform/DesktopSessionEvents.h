#pragma once

#include <QDBusConnection>
#include <QObject>

namespace palvine {

// Sleep, wake, lock and unlock of the desktop session: logind's PrepareForSleep on the system bus and
// the screen saver's ActiveChanged on the session bus, each taken only from the owner of its
// well-known name. Without a bus there are no signals, silently.
class DesktopSessionEvents : public QObject {
    Q_OBJECT
public:
    static inline const QString loginService = QStringLiteral("org.freedesktop.login1");
    static inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

    DesktopSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent = nullptr);
    // On the system's buses.
    explicit DesktopSessionEvents(QObject* parent = nullptr);

    bool locked() const { return m_locked; }

signals:
    void willSleep();
    void didWake();
    void screenLocked();
    void screenUnlocked();

private slots:
    void onPrepareForSleep(bool starting);
    void onScreenSaverActiveChanged(bool active);

private:
    bool m_locked = false;
};

} // namespace palvine
