#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace palvine {

// Keeps one running application per user session. The first instance owns a session-bus name (a
// local socket when there is no bus); a later launch hands its arguments to it and stops.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.palvine.Palvine.Instance")
public:
    static inline const QString objectPath = QStringLiteral("/app/palvine/Palvine/Instance");
    static inline const QString interfaceName = QStringLiteral("app.palvine.Palvine.Instance");

    // `name` is the bus name (the application's identifier); the socket's name derives from it.
    SingleInstance(QString name, QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role { primary, handedOver, failed };
    // Becomes the primary instance, or hands `arguments` to the one that runs; `failed` when neither
    // worked (the caller then runs on its own).
    Role claim(const QStringList& arguments);
    bool usesBus() const { return m_usesBus; }

    // The socket name of the fallback: per user, so two users never meet.
    QString socketName() const;

public slots:
    // Called by a later launch.
    Q_SCRIPTABLE void Activate(const QStringList& arguments);

signals:
    // A later launch's arguments (program name first); the receiver raises a main window.
    void activated(const QStringList& arguments);

private:
    bool handOverByBus(const QStringList& arguments);
    bool handOverBySocket(const QStringList& arguments);
    bool listenOnSocket();

    QString m_name;
    QDBusConnection m_bus;
    QLocalServer* m_server = nullptr;
    bool m_usesBus = false;
};

} // namespace palvine
