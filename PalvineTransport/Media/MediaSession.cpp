#include "PalvineTransport/Media/MediaSession.h"

namespace palvine {

MediaSession::MediaSession(Redirects redirects, QList<QSslCertificate> trustedCertificates, QObject* parent)
    : NetworkSession(std::move(trustedCertificates), redirects, parent)
{
}

} // namespace palvine
