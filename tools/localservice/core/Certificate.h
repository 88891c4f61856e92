#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <optional>

namespace palvine::localservice {

// A self-signed certificate made for one run, valid for 127.0.0.1, 127.0.0.2 and localhost.
// Clients trust it by adding it to their own request's CA list, never to the system's store.
struct Certificate {
    QSslCertificate certificate;
    QSslKey key;
    QString certificatePath; // <folder>/certificate.pem
    QString keyPath;         // <folder>/key.pem

    // Makes a new pair in the folder with openssl; answers nothing and sets `error` on failure.
    static std::optional<Certificate> create(const QString& folder, QString* error = nullptr);
};

} // namespace palvine::localservice
