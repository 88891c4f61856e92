#include "PalvineTransport/Transport/BearerCredential.h"

namespace palvine {

QByteArray BearerCredential::header(const QString& token)
{
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

bool BearerCredential::isHeaderOf(const std::optional<QString>& stored, const QByteArray& authorization)
{
    return stored && !authorization.isEmpty() && header(*stored) == authorization;
}

} // namespace palvine
