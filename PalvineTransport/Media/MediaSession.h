#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace palvine {

// Decides whether a media session follows a redirect: only when the new address keeps the scheme,
// host and port of the task's first request (an explicit port never equals an absent one).
class SameOriginRedirectDelegate {
public:
    static bool follows(const std::optional<QUrl>& first, const std::optional<QUrl>& proposed);
};

// The network session of the media stores: no cookies, no URL cache, and its own redirect rule. Bodies
// are fetched through a temporary file under a byte limit before they are read into memory.
class MediaSession : public QObject {
    Q_OBJECT
public:
    enum class Redirects {
        sameOrigin, // follow within the first request's origin
        never, // the redirect answer itself is the final answer
    };

    // `trustedCertificates` are trusted beside the system's and those named by PALVINE_TRUSTED_CERTIFICATE.
    explicit MediaSession(Redirects redirects, QList<QSslCertificate> trustedCertificates = {},
                          QObject* parent = nullptr);

    struct Download {
        QByteArray body;
        HttpReply response; // status and headers; its body is empty
    };

    // The bounded download: fails with PalvineError::oversizedStream when the announced length, the
    // stored size or the read size exceeds `maxBytes`; with PalvineError::invalidResponse for an answer
    // that is not HTTP, a status outside `statuses` or one `accept` refuses; with URLError for transport
    // failures and CancellationError when cancelled. The temporary file is gone on every path.
    QCoro::Task<Download> fetchBounded(QNetworkRequest request, qint64 maxBytes, QList<int> statuses,
                                       std::function<bool(const HttpReply&)> accept, CancellationToken token = {});

    // The MIME type of an answer (the Content-Type without parameters), absent when none was sent.
    static std::optional<QString> mimeType(const HttpReply& response);

private:
    QNetworkAccessManager* m_manager;
    QSslConfiguration m_ssl;
    Redirects m_redirects;
};

} // namespace palvine
