#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

namespace palvine {

// The network session of the media stores: no cookies, and its own redirect rule (account media never
// follows one, public media only within the origin). Bodies are fetched with downloadBounded.
class MediaSession : public NetworkSession {
    Q_OBJECT
public:
    // `trustedCertificates` are trusted beside the system's (and a development build's own, see HostTrust).
    explicit MediaSession(Redirects redirects, QList<QSslCertificate> trustedCertificates = {},
                          QObject* parent = nullptr);
};

} // namespace palvine
