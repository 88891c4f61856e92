#include "tests/PalvineKitServices/TestNotificationServer.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QUuid>

namespace palvine::test {

namespace {
const QString interface = QStringLiteral("org.freedesktop.Notifications");

QString uniqueService()
{
    static int next = 0;
    return QStringLiteral("org.palvine.TestNotifications.p%1.n%2").arg(QCoreApplication::applicationPid()).arg(++next);
}
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

TestNotificationServer::TestNotificationServer(QString service, bool bodyMarkup)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-notification-server-") +
                                                                           QUuid::createUuid().toString())),
      m_name(m_bus.name()), m_service(service.isEmpty() ? uniqueService() : service), m_bodyMarkup(bodyMarkup)
{
    m_registered =
        m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(m_service);
}

TestNotificationServer::~TestNotificationServer()
{
    m_bus.unregisterService(m_service);
    m_bus.unregisterObject(path);
    QDBusConnection::disconnectFromBus(m_name);
}

void TestNotificationServer::invoke(uint id, const QString& action) const
{
    invokeFrom(m_bus, id, action);
}

void TestNotificationServer::invokeFrom(QDBusConnection bus, uint id, const QString& action) const
{
    auto signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
    signal << id << action;
    bus.send(signal);
}

uint TestNotificationServer::Notify(const QString&, uint replacesID, const QString&, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap& hints, int)
{
    const uint id = replacesID ? replacesID : m_next++;
    shown.append(Shown{id, summary, body, actions, hints, replacesID});
    return id;
}

void TestNotificationServer::CloseNotification(uint id)
{
    closed.append(id);
}

QStringList TestNotificationServer::GetCapabilities() const
{
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    if (m_bodyMarkup)
        capabilities << QStringLiteral("body-markup");
    return capabilities;
}

} // namespace palvine::test
