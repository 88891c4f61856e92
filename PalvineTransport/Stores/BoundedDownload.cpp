#include "PalvineTransport/Stores/BoundedDownload.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"
#include "Platform/StandardPaths.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace palvine {

namespace {

bool startsWithAny(const std::optional<QString>& type, std::initializer_list<const char*> prefixes)
{
    if (!type)
        return false;
    for (const char* prefix : prefixes) {
        if (type->startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

void appendTo(QTemporaryFile& file, const QByteArray& chunk)
{
    if (file.write(chunk) != chunk.size())
        throw PlatformError(QStringLiteral("cannot write the download: %1").arg(file.errorString()));
}

} // namespace

bool acceptsAccountMediaResponse(const HttpReply& response)
{
    return response.status == 304 || startsWithAny(MediaDownload::mediaType(response), {"image/", "video/", "audio/"});
}

bool acceptsPublicMediaResponse(const HttpReply& response)
{
    return startsWithAny(MediaDownload::mediaType(response), {"image/", "video/"});
}

QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request, qint64 maxBytes,
                                             QSet<int> statuses, ResponseTest accept, CancellationToken token)
{
    if (!session)
        throw CancellationError();
    // Private, and removed when this frame ends however it ends.
    QTemporaryFile file(StandardPaths::temporary() + QString::fromLatin1("/download-XXXXXX"));
    if (!file.open())
        throw PlatformError(QString::fromLatin1("cannot create a download file: %1").arg(file.errorString()));

    NetworkSession::Opened opened = co_await session->open(request, "GET", {}, token);
    const HttpReply head = opened.head;
    if (head.status == 0)
        throw PalvineError::invalidResponse();
    if (MediaDownload::announcedLength(head) > maxBytes)
        throw PalvineError::oversizedStream();

    // The body goes to disk; reading stops before it passes the limit.
    MediaDownload::Sink store = [&file](const QByteArray& chunk) { appendTo(file, chunk); };
    QCoro::Task<bool> reading = MediaDownload::readWithin(std::move(opened), maxBytes, std::move(store), token);
    if (!co_await std::move(reading))
        throw PalvineError::oversizedStream();
    if (!file.flush())
        throw PlatformError(QString::fromLatin1("cannot write the download: %1").arg(file.errorString()));

    const qint64 size = QFileInfo(file.fileName()).size();
    if (size > maxBytes)
        throw PalvineError::oversizedStream();
    if (!statuses.contains(head.status) || !accept || !accept(head))
        throw PalvineError::invalidResponse();
    token.checkCancelled();

    if (!file.seek(0))
        throw PlatformError(QString::fromLatin1("cannot read the download: %1").arg(file.errorString()));
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(QString::fromLatin1("cannot read the download: %1").arg(file.errorString()));
    if (data.size() > maxBytes)
        throw PalvineError::oversizedStream();
    BoundedDownload result{std::move(data), head};
    result.response.body.clear();
    co_return result;
}

QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request, qint64 maxBytes,
                                             QString mediaTypePrefix, CancellationToken token)
{
    ResponseTest accept = [prefix = mediaTypePrefix.toLower()](const HttpReply& response) {
        return MediaDownload::hasMediaTypePrefix(response, prefix);
    };
    return downloadBounded(std::move(session), std::move(request), maxBytes, QSet<int>{200}, std::move(accept),
                           std::move(token));
}

} // namespace palvine
