#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

// A media body fetched within its byte limit, with the answer that passed the checks.
struct BoundedDownload {
    QByteArray data;
    HttpReply response; // status and headers; its body is empty
};

using ResponseTest = std::function<bool(const HttpReply&)>;

// Fetches a media body with "GET" through a temporary file, never holding more than `maxBytes`: an
// announced length, a file size or a byte count above it fails with PalvineError::oversizedStream; a
// status outside `statuses`, an answer `accept` refuses or one that is not HTTP fails with
// PalvineError::invalidResponse; transport failures throw URLError; cancellation ends with
// CancellationError. The temporary file is gone whatever the outcome.
QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request, qint64 maxBytes,
                                             QSet<int> statuses, ResponseTest accept, CancellationToken token = {});
// Status 200 and a media type that starts with `mediaTypePrefix`.
QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request, qint64 maxBytes,
                                             QString mediaTypePrefix, CancellationToken token = {});

// Status 304, or an image, video or audio type (MediaDownload::mediaType).
bool acceptsAccountMediaResponse(const HttpReply& response);
// An image or video type.
bool acceptsPublicMediaResponse(const HttpReply& response);

} // namespace palvine
