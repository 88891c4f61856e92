#include "PalvineTransport/Stores/HashedName.h"

#include <QCryptographicHash>

namespace palvine {

QString hashedName(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace palvine
