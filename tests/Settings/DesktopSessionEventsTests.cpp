#include "Platform/DesktopSessionEvents.h"
#include "tests/support/CoroutineDriver.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace palvine {
namespace {

// Sends `member` from `bus`; the test bus stands in for both the system and the session bus.
void emitSignal(QDBusConnection bus, const QString& path, const QString& interface, const QString& member, bool value)
{
    QDBusMessage message = QDBusMessage::createSignal(path, interface, member);
    message << value;
    ASSERT_TRUE(bus.send(message));
}

TEST(DesktopSessionEvents, SleepAndLockComeOnlyFromTheOwnersOfTheirNames)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("session-owner"));
    QDBusConnection stranger =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("session-stranger"));
    ASSERT_TRUE(owner.registerService(DesktopSessionEvents::loginService));
    ASSERT_TRUE(owner.registerService(DesktopSessionEvents::screenSaverService));
    // The listener has a connection of its own, as the application's would be.
    DesktopSessionEvents events(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("system")),
                                QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("session")));
    // The two buses keep their own order, not one between them.
    QStringList power;
    QStringList screen;
    QObject::connect(&events, &DesktopSessionEvents::willSleep, [&power] { power.append(QStringLiteral("sleep")); });
    QObject::connect(&events, &DesktopSessionEvents::didWake, [&power] { power.append(QStringLiteral("wake")); });
    QObject::connect(&events, &DesktopSessionEvents::screenLocked,
                     [&screen] { screen.append(QStringLiteral("lock")); });
    QObject::connect(&events, &DesktopSessionEvents::screenUnlocked,
                     [&screen] { screen.append(QStringLiteral("unlock")); });

    const QString login = QStringLiteral("/org/freedesktop/login1");
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString saver = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString saverInterface = DesktopSessionEvents::screenSaverService;
    const QString sleep = QStringLiteral("PrepareForSleep");
    const QString active = QStringLiteral("ActiveChanged");
    emitSignal(stranger, saver, saverInterface, active, true); // not the screen saver: ignored
    emitSignal(owner, saver, saverInterface, active, true);
    emitSignal(owner, saver, saverInterface, active, true); // no change
    emitSignal(owner, login, manager, sleep, true);
    emitSignal(stranger, login, manager, sleep, false);
    emitSignal(owner, login, manager, sleep, false);
    emitSignal(owner, saver, saverInterface, active, false);
    EXPECT_TRUE(test::spinUntil([&] { return power.size() + screen.size() >= 4; }, 5000));
    test::spinUntil([] { return false; }, 100); // anything more would arrive meanwhile
    EXPECT_EQ(power, (QStringList{QStringLiteral("sleep"), QStringLiteral("wake")}));
    EXPECT_EQ(screen, (QStringList{QStringLiteral("lock"), QStringLiteral("unlock")}));
    EXPECT_FALSE(events.locked());

    owner.unregisterService(DesktopSessionEvents::loginService);
    owner.unregisterService(DesktopSessionEvents::screenSaverService);
    for (const char* name : {"session-owner", "session-stranger", "system", "session"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

TEST(DesktopSessionEvents, WithoutABusThereAreNoSignals)
{
    DesktopSessionEvents events(QDBusConnection(QStringLiteral("absent-system")),
                                QDBusConnection(QStringLiteral("absent-session")));
    EXPECT_FALSE(events.locked());
}

} // namespace
} // namespace palvine
