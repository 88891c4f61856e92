#include "tests/PalvineKitServices/TestNotificationServer.h"

#include <QDBusMessage>
#include <QUuid>

namespace palvine::test {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

TestNotificationServer::TestNotificationServer(bool bodyMarkup)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-notification-server-") +
                                                                           QUuid::createUuid().toString())),
      m_name(m_bus.name()), m_bodyMarkup(bodyMarkup)
{
    m_registered = m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(service);
}

TestNotificationServer::~TestNotificationServer()
{
    m_bus.unregisterService(service);
    m_bus.unregisterObject(path);
    QDBusConnection::disconnectFromBus(m_name);
}

void TestNotificationServer::invoke(uint id, const QString& action) const
{
    invokeFrom(m_bus, id, action);
}

void TestNotificationServer::invokeFrom(QDBusConnection bus, uint id, const QString& action) const
{
    auto signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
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
