#include "PalvineMac/Shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <unistd.h>

namespace palvine {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "palvine.shell.instance")

constexpr int handOverTimeoutMs = 3000;
// Bigger hand-overs are not arguments a person typed; the receiver drops them.
constexpr qint64 maximumHandOverBytes = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(QString name, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_bus(std::move(bus))
{
}

SingleInstance::~SingleInstance()
{
    if (m_usesBus) {
        m_bus.unregisterObject(objectPath);
        m_bus.unregisterService(m_name);
    }
}

QString SingleInstance::socketName() const
{
    const QByteArray digest = QCryptographicHash::hash(m_name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("palvine-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(digest));
}

SingleInstance::Role SingleInstance::claim(const QStringList& arguments)
{
    if (m_bus.isConnected() && m_bus.interface()) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            m_name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            if (m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)) {
                m_usesBus = true;
                return Role::primary;
            }
            m_bus.unregisterService(m_name);
        } else if (reply.isValid() && handOverByBus(arguments)) {
            return Role::handedOver;
        }
    }
    if (handOverBySocket(arguments))
        return Role::handedOver;
    return listenOnSocket() ? Role::primary : Role::failed;
}

void SingleInstance::Activate(const QStringList& arguments)
{
    emit activated(arguments);
}

bool SingleInstance::handOverByBus(const QStringList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_name, objectPath, interfaceName, QStringLiteral("Activate"));
    call << arguments;
    const QDBusMessage answer = m_bus.call(call, QDBus::BlockWithGui, handOverTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        qCWarning(instanceLog) << "hand-over failed error=" << answer.errorName();
        return false;
    }
    return true;
}

bool SingleInstance::handOverBySocket(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << arguments;
    }
    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << payload;
    }
    socket.write(frame);
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        return false;
    // The primary closes the connection once it has read the arguments.
    socket.waitForDisconnected(handOverTimeoutMs);
    return true;
}

bool SingleInstance::listenOnSocket()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketName())) {
        // A socket left by a crashed instance: nobody answered on it above.
        QLocalServer::removeServer(socketName());
        if (!m_server->listen(socketName())) {
            qCWarning(instanceLog) << "no single-instance socket error=" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
                if (!socket)
                    return;
                if (socket->bytesAvailable() > maximumHandOverBytes) {
                    socket->abort();
                    return;
                }
                QDataStream stream(socket);
                stream.startTransaction();
                QByteArray payload;
                stream >> payload;
                if (!stream.commitTransaction())
                    return; // wait for the rest of the frame
                QStringList arguments;
                QDataStream in(payload);
                in >> arguments;
                socket->disconnectFromServer();
                emit activated(arguments);
            });
        }
    });
    return true;
}

} // namespace palvine
