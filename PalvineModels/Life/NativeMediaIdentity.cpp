#include "PalvineModels/Life/NativeMediaIdentity.h"

#include <QCryptographicHash>

namespace palvine {

QString NativeMediaIdentity::key(const QUrl& url)
{
    const QByteArray digest =
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace palvine
