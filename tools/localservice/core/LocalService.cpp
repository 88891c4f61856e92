#include "tools/localservice/core/LocalService.h"

namespace palvine::localservice {

LocalService::LocalService(QObject* parent) : QObject(parent) {}

quint16 LocalService::listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

} // namespace palvine::localservice
