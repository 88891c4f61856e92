#pragma once

#include <QHttpServer>
#include <QObject>

namespace palvine::localservice {

// An HTTP(S) server on loopback that records every request and answers from registered routes.
class LocalService : public QObject {
    Q_OBJECT
public:
    explicit LocalService(QObject* parent = nullptr);

    // Listens on the address and port (0 picks a free one); answers the port, or 0 on failure.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);

private:
    QHttpServer m_server;
};

} // namespace palvine::localservice
