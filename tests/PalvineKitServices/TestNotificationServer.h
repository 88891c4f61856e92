#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace palvine::test {

// A small desktop notification server on the test's private session bus, on a connection of its own
// so that its answers and signals travel through the bus as a real server's do. Records what it is
// asked to show and emits the signals a person's clicks would.
class TestNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint replaces = 0;
    };

    // A bus name of its own by default, so that test programs running side by side do not meet.
    explicit TestNotificationServer(QString service = {}, bool bodyMarkup = true);
    ~TestNotificationServer() override;

    bool registered() const { return m_registered; }
    QString service() const { return m_service; }
    QList<Shown> shown;
    QList<uint> closed;

    // Sends the server's ActionInvoked signal for notification `id`, from `bus` when given.
    void invoke(uint id, const QString& action) const;
    void invokeFrom(QDBusConnection bus, uint id, const QString& action) const;
    QDBusConnection connection() const { return m_bus; }

public slots:
    uint Notify(const QString& appName, uint replacesID, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities() const;

private:
    QDBusConnection m_bus;
    QString m_name;
    QString m_service;
    bool m_bodyMarkup;
    bool m_registered = false;
    uint m_next = 1;
};

} // namespace palvine::test
