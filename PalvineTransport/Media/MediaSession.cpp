#include "PalvineTransport/Media/MediaSession.h"

#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

MediaSession::MediaSession(Redirects redirects, QList<QSslCertificate> trustedCertificates, QObject* parent)
    : NetworkSession(trustedCertificates + PalvineClient::certificatesFromEnvironment(), redirects, parent)
{
}

} // namespace palvine
