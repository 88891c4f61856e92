#include "Platform/DesktopSessionEvents.h"

#include "Platform/Log.h"

namespace palvine {

PALVINE_LOG_CATEGORY(logSession, "Platform", "DesktopSession")

DesktopSessionEvents::DesktopSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent)
    : QObject(parent)
{
    // Naming the service makes Qt drop the signal unless its sender owns that name.
    if (systemBus.isConnected())
        systemBus.connect(loginService, QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                          SLOT(onPrepareForSleep(bool)));
    else
        qCInfo(logSession) << "sleep signals unavailable reason=no-system-bus";
    if (sessionBus.isConnected())
        sessionBus.connect(screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaverService,
                           QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));
    else
        qCInfo(logSession) << "lock signals unavailable reason=no-session-bus";
}

DesktopSessionEvents::DesktopSessionEvents(QObject* parent)
    : DesktopSessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent)
{
}

void DesktopSessionEvents::onPrepareForSleep(bool starting)
{
    if (starting)
        emit willSleep();
    else
        emit didWake();
}

void DesktopSessionEvents::onScreenSaverActiveChanged(bool active)
{
    if (active == m_locked)
        return;
    m_locked = active;
    if (active)
        emit screenLocked();
    else
        emit screenUnlocked();
}

} // namespace palvine
